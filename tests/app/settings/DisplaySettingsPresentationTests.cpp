/*
 * Exercises the functions that turn displays and applications into rows for the settings: names,
 * choices, a caption flag and sorted lists. They are called with plain values, and the installed
 * applications come from a lookup the test supplies, so no real screen or desktop takes part.
 * Identifiers decide what a row stands for; names decide the order of applications, with the
 * identifier breaking ties.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/settings/DisplaySettingsPresentation.h"

namespace nimbrel {
namespace {

namespace Displays = DisplaySettingsPresentation;

// A display without a UUID cannot be offered as a fixed choice. The tests use the frame's size
// alone, so its origin stays at zero.
DisplaySnapshot displayOf(double width, double height, std::optional<std::string> uuid, bool builtIn = false) {
    DisplaySnapshot snapshot;
    snapshot.frame = {0, 0, width, height};
    snapshot.displayUUID = std::move(uuid);
    snapshot.isBuiltIn = builtIn;
    return snapshot;
}

TEST(DisplaySettingsPresentationTest, FixedChoicesListDisplaysWithAUuidAndKeepASavedAbsentOne) {
    // Four displays give three choices, since the 800×600 one has no UUID. The last two share a
    // name and still stay separate rows, told apart by UUID.
    const std::vector<DisplaySnapshot> displays = {displayOf(1512.7, 982.2, "edid:a", true),
                                                   displayOf(800, 600, std::nullopt), displayOf(1920, 1080, "edid:b"),
                                                   displayOf(1920, 1080, "edid:c")};
    EXPECT_EQ(Displays::displayName(displays[0]), "Built-in display");
    // Sizes are cut to whole numbers and not rounded: 982.9 becomes 982.
    EXPECT_EQ(Displays::displayName(displayOf(1512.7, 982.9, std::nullopt)), "1512\u00D7982");

    const std::vector<FixedDisplaySettingsChoice> connected = {{"edid:a", "Built-in display", true},
                                                               {"edid:b", "1920\u00D71080", true},
                                                               {"edid:c", "1920\u00D71080", true}};
    EXPECT_EQ(Displays::fixedChoices(displays, DisplayPolicy::primary()), connected);
    EXPECT_EQ(Displays::fixedChoices(displays, DisplayPolicy::fixed("edid:c")), connected);

    // The saved "EDID:C" is not taken for the connected "edid:c", so it gets a row of its own at
    // the end, marked as not connected.
    auto withMissing = connected;
    withMissing.push_back({"EDID:C", "Disconnected", false});
    EXPECT_EQ(Displays::fixedChoices(displays, DisplayPolicy::fixed("EDID:C")), withMissing) << "UUIDs compare exactly";
    EXPECT_EQ(Displays::fixedChoices({}, DisplayPolicy::fixed("edid:a")),
              (std::vector<FixedDisplaySettingsChoice>{{"edid:a", "Disconnected", false}}));
    EXPECT_EQ(Displays::switchableDisplays(displays).size(), 3u);
}

// Either reason is enough by itself: the substitute flag, or one choice that is not connected
// among others that are.
TEST(DisplaySettingsPresentationTest, FallbackCaptionFollowsTheSubstituteOrAMissingFixedDisplay) {
    const std::vector<FixedDisplaySettingsChoice> connected = {{"a", "x", true}};
    const std::vector<FixedDisplaySettingsChoice> missing = {{"a", "x", true}, {"b", "Disconnected", false}};
    EXPECT_FALSE(Displays::showsFallbackCaption(false, connected));
    EXPECT_TRUE(Displays::showsFallbackCaption(true, connected));
    EXPECT_TRUE(Displays::showsFallbackCaption(false, missing));
}

// Case is ignored, so alpha comes first, and numbers inside names compare by value, so App 2
// precedes App 10. The two applications the lookup does not know sort under the replacement name,
// between Beta and Zoo, and their equal names leave the order to the identifiers, aa.gone before
// zz.gone.
TEST(DisplaySettingsPresentationTest, HiddenApplicationsSortByNameAsPeopleDoThenByIdentifier) {
    const std::map<std::string, std::string> installed = {{"org.zoo", "Zoo"},
                                                          {"org.alpha", "alpha"},
                                                          {"org.beta", "Beta"},
                                                          {"org.app10", "App 10"},
                                                          {"org.app2", "App 2"}};
    const Displays::ApplicationLookup lookup =
        [&](const std::string& id) -> std::optional<HiddenApplicationPresentation> {
        const auto found = installed.find(id);
        if (found == installed.end()) return std::nullopt;
        // A row has to carry the identifier that was asked for; if the lookup's own were taken,
        // "ignored" would turn up in the order below.
        return HiddenApplicationPresentation{"ignored", found->second, "icon-" + id};
    };
    const auto rows = Displays::hiddenApplications(
        {"org.zoo", "org.alpha", "org.beta", "org.app10", "org.app2", "zz.gone", "aa.gone"}, lookup, "Not installed");
    std::vector<std::string> order;
    for (const auto& row : rows)
        order.push_back(row.applicationID);
    EXPECT_EQ(order, (std::vector<std::string>{"org.alpha", "org.app2", "org.app10", "org.beta", "aa.gone", "zz.gone",
                                               "org.zoo"}));
    // Row 4 is aa.gone, the first one the lookup does not know: it takes the replacement name and
    // has no icon.
    EXPECT_EQ(rows[4].name, "Not installed");
    EXPECT_FALSE(rows[4].icon);
    EXPECT_EQ(rows[0].icon, "icon-org.alpha");
}

// The hidden list has org.mail in lower case and still removes org.Mail, while org.other matches
// no application and changes nothing. The two applications named Files are ordered by identifier,
// org.a.Files first.
TEST(DisplaySettingsPresentationTest, TheChooserOffersWhatIsNotHiddenYetInTheListsOrder) {
    const auto choices = Displays::applicationChoices({{"org.Zoo", "Zoo", std::nullopt},
                                                       {"org.Mail", "Mail", "mail"},
                                                       {"org.b.Files", "Files", std::nullopt},
                                                       {"org.a.Files", "Files", std::nullopt},
                                                       {"org.app10", "App 10", std::nullopt},
                                                       {"org.app2", "App 2", std::nullopt}},
                                                      {"org.mail", "org.other"});
    std::vector<std::string> order;
    for (const auto& choice : choices)
        order.push_back(choice.applicationID);
    EXPECT_EQ(order, (std::vector<std::string>{"org.app2", "org.app10", "org.a.Files", "org.b.Files", "org.Zoo"}))
        << "Mail is hidden already, whatever its letter case";
}

}  // namespace
}  // namespace nimbrel
