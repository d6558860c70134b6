/*
 * Exercises the clipboard history as it appears on the shelf: a view that shows either a notice or
 * a strip of cards, and the helpers that choose symbols, colours and times. Copies enter through
 * the fake clipboard, the hub turns them into entries and the view shows a card for each, newest
 * first. Card actions run the other way, through the hub to the clipboard or the workspace. The
 * fixture builds the view on first use and settles after copying, so that the cards are up to date
 * when read.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QEnterEvent>
#include <QMenu>
#include <QScrollBar>

#include "app/design/DesignTokens.h"
#include "app/design/IslandIconButton.h"
#include "app/shelf/ClipboardHistoryCard.h"
#include "app/shelf/ClipboardHistoryNoticeView.h"
#include "app/shelf/ClipboardHistoryPresentation.h"
#include "app/shelf/ClipboardHistoryView.h"
#include "app/shelf/ShelfStripView.h"
#include "app/shell/ActionTargets.h"
#include "tests/app/shelf/ShelfViewFixture.h"

namespace nimbrel::testing_support {
namespace {

// Both requests land in one list, so a test sees which tab was asked for but not which single
// setting.
class RecordedSettingsWindow final : public SettingsWindowTarget {
public:
    void showSettings(std::optional<SettingsTab> tab) override { shown.push_back(tab); }
    void showSetting(SettingsTab tab, const std::string&) override { shown.push_back(tab); }
    std::vector<std::optional<SettingsTab>> shown;
};

class ClipboardHistoryViewTest : public ShelfViewFixture {
protected:
    // Built on the first call and kept, so anything a test sets up before that call is already in
    // place. The fixed width of 600 also matters to the fading test, which needs more cards than
    // fit.
    ClipboardHistoryView& view() {
        if (!view_) {
            env_ = std::make_unique<ShelfViewEnvironment>(environment());
            view_ = std::make_unique<ClipboardHistoryView>(*env_);
            view_->resize(600, 160);
            view_->show();
        }
        return *view_;
    }

    // Captures of another program's copies with the history on.
    void copyElsewhere(const std::vector<std::string>& texts) {
        clipboardHub.setEnabled(true);
        for (const std::string& text : texts)
            clipboard.copy(text);
        settle();
    }

    // Goes through view(), so the first call also builds and shows the view.
    std::vector<std::string> previews() {
        std::vector<std::string> shown;
        for (ClipboardHistoryCard* card : view().cards())
            shown.push_back(card->entry().singleLinePreview);
        return shown;
    }

    // Declared before the view that is built from it, so the view is destroyed first.
    std::unique_ptr<ShelfViewEnvironment> env_;
    std::unique_ptr<ClipboardHistoryView> view_;
};

TEST_F(ClipboardHistoryViewTest, SaysWhyThereIsNoHistoryUntilSomethingIsCopied) {
    EXPECT_EQ(view().content(), ClipboardHistoryContent::disabled);
    EXPECT_EQ(view().notice()->title(), QStringLiteral("Clipboard History is off"));
    EXPECT_TRUE(view().notice()->settingsButton()->isVisible());
    clipboardHub.setEnabled(true);
    // The view follows the switch at once, with no settling in between.
    EXPECT_EQ(view().content(), ClipboardHistoryContent::empty);
    EXPECT_EQ(view().notice()->title(), QStringLiteral("Copy something new"));
    EXPECT_FALSE(view().notice()->settingsButton()->isVisible());
    copyElsewhere({"first"});
    EXPECT_EQ(view().content(), ClipboardHistoryContent::strip);
    EXPECT_FALSE(view().notice()->isVisible());
    EXPECT_EQ(previews(), std::vector<std::string>{"first"});
    clipboardHub.setEnabled(false);
    EXPECT_EQ(view().content(), ClipboardHistoryContent::disabled);
}

TEST_F(ClipboardHistoryViewTest, TheSettingsButtonOpensTheSourcesSettings) {
    const auto window = std::make_shared<RecordedSettingsWindow>();
    // Provided before the first call of view(), so the target is there when the button is clicked.
    owners.provide<SettingsWindowTarget>(window);
    view().notice()->settingsButton()->click();
    EXPECT_EQ(window->shown, std::vector<std::optional<SettingsTab>>{SettingsTab::sources});
}

TEST_F(ClipboardHistoryViewTest, AClickedCardCopiesMovesToTheFrontAndShowsItsCheckMarkFor1point2Seconds) {
    // The markup checks that copied text is kept literally: the tags must come back unchanged in
    // the preview, the clipboard and the accessible name.
    copyElsewhere({"older <b>text</b>", "newer"});
    ASSERT_EQ(previews(), (std::vector<std::string>{"newer", "older <b>text</b>"}));
    ClipboardHistoryCard* older = view().cards()[1];
    older->click();
    settle();
    EXPECT_EQ(clipboard.written, std::vector<std::string>{"older <b>text</b>"});
    // Comparing pointers shows that the same card was moved and not replaced by a new one, which
    // would have lost its check mark.
    EXPECT_EQ(view().cards().front(), older) << "the card moves with its entry and keeps its state";
    EXPECT_TRUE(older->showsCopiedMark());
    EXPECT_EQ(older->accessibleName(), QStringLiteral("older <b>text</b>"));
    continuousClock.advance(Duration::milliseconds(1000));
    older->click();
    // The second click came at 1000 ms, so 2100 ms is past the first click's end at 1200 ms. The
    // mark goes at 2200 ms, after the next step.
    continuousClock.advance(Duration::milliseconds(1100));
    EXPECT_TRUE(older->showsCopiedMark());
    continuousClock.advance(Duration::milliseconds(100));
    EXPECT_FALSE(older->showsCopiedMark());
}

// Cards cut by the strip's edge fade into the island there: at the trailing edge while more follow, at
// the leading edge once the strip is scrolled to its end.
TEST_F(ClipboardHistoryViewTest, CardsFadeWhereTheStripCutsThem) {
    copyElsewhere({"one", "two", "three", "four", "five", "six"});
    ShelfStripView& strip = *view().findChild<ShelfStripView*>();
    ASSERT_GT(strip.contentWidth(), strip.width());
    // Drawn over the island's black; the row just inside the cards' top padding holds only their fill.
    const auto drawn = [&] {
        QImage image(strip.size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        // Drawing only the children leaves out the strip's own background, so the black filled in
        // above stays behind the cards.
        strip.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const int y = 5;
    QImage image = drawn();
    // The middle of the strip lies away from both edges, so its grey serves as the unfaded
    // reference for the checks below.
    const int fill = qGray(image.pixel(strip.width() / 2, y));
    // With a fill this far above black, a quarter of it is still more than 0, so the comparisons
    // below can succeed.
    ASSERT_GT(fill, 10) << "a card's fill over the island";
    EXPECT_EQ(qGray(image.pixel(20, y)), fill) << "the first card begins at the strip's start, unfaded";
    EXPECT_LT(qGray(image.pixel(strip.width() - 2, y)), fill / 4) << "the cut card fades out";

    // At the end of the scroll range the sides change roles: the leading edge now cuts a card,
    // while the last card ends inside the strip.
    strip.horizontalScrollBar()->setValue(strip.horizontalScrollBar()->maximum());
    image = drawn();
    EXPECT_LT(qGray(image.pixel(1, y)), fill / 4);
    EXPECT_EQ(qGray(image.pixel(strip.width() - 20, y)), fill) << "the last card ends whole";
}

TEST_F(ClipboardHistoryViewTest, ARefusedCopyShowsNoCheckMark) {
    copyElsewhere({"gone soon"});
    ClipboardHistoryCard* card = view().cards().front();
    // A copy of the entry, so the removal does not depend on what the card holds meanwhile.
    const ClipboardHistoryEntry entry = card->entry();
    clipboardHub.remove(entry);
    // There is no settling after the removal, so the card is still there with an entry the hub no
    // longer has. The hub refuses the copy, and the card must not show success.
    card->copyToClipboard();
    EXPECT_FALSE(card->showsCopiedMark());
    EXPECT_TRUE(clipboard.written.empty());
}

TEST_F(ClipboardHistoryViewTest, OnlyLinkCardsOfferToOpenTheLink) {
    copyElsewhere({"plain words", "https://example.org/a"});
    const auto titles = [](ClipboardHistoryCard& card) {
        QStringList shown;
        // The caller owns the menu, and its actions go with it, so the titles are collected while
        // it is alive.
        const std::unique_ptr<QMenu> menu = card.contextMenu();
        for (QAction* action : menu->actions()) {
            shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return shown;
    };
    ClipboardHistoryCard& link = *view().cards()[0];
    ClipboardHistoryCard& text = *view().cards()[1];
    EXPECT_EQ(titles(link), (QStringList{"Copy", "Open Link", "-", "Remove"}));
    EXPECT_EQ(titles(text), (QStringList{"Copy", "-", "Remove"}));
    // Index 1 is Open Link, as listed above. The temporary menu lives until the end of the
    // statement, long enough for the action to run.
    link.contextMenu()->actions()[1]->trigger();
    EXPECT_EQ(workspace.requests.size(), 1U);
    text.contextMenu()->actions().back()->trigger();
    settle();
    EXPECT_EQ(previews(), std::vector<std::string>{"https://example.org/a"});
}

TEST_F(ClipboardHistoryViewTest, HoverAndTheCheckMarkMoveAtTheMotionLevelsPace) {
    copyElsewhere({"words"});
    ClipboardHistoryCard& card = *view().cards().front();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&card, &enter);
    EXPECT_EQ(card.copyIndicator().symbol(), QStringLiteral("doc.on.doc.fill"));
    EXPECT_TRUE(card.copyIndicator().isMoving());
    // After 0.05 s the fill lies strictly between its resting and hovered values, which shows that
    // it is animated. The next 0.2 s bring it to the end exactly.
    runFrames(0.05);
    EXPECT_GT(card.fill().alpha, DesignTokens::fillQuaternary.alpha);
    EXPECT_LT(card.fill().alpha, DesignTokens::fillTertiary.alpha);
    runFrames(0.2);
    EXPECT_EQ(card.fill(), DesignTokens::fillTertiary);
    EXPECT_FALSE(card.copyIndicator().isMoving());

    // The pointer is still over the card here, so the check mark has to replace the hovered
    // symbol.
    setAnimation(AnimationIntensity::off);
    card.copyToClipboard();
    EXPECT_EQ(card.copyIndicator().symbol(), QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(card.copyIndicator().color(), DesignTokens::tintCharge);
    EXPECT_FALSE(card.copyIndicator().isMoving()) << "with motion off the check mark stands at once";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&card, &leave);
    // No frames were run since the pointer left: with motion off the fill goes back in one step.
    EXPECT_EQ(card.fill(), DesignTokens::fillQuaternary);
}

TEST_F(ClipboardHistoryViewTest, CardsOfferCopyRemoveAndForLinksOpenLinkToAssistiveTechnologies) {
    copyElsewhere({"plain words", "https://example.org/a"});
    ClipboardHistoryCard& link = *view().cards()[0];
    ClipboardHistoryCard& text = *view().cards()[1];
    // Only the first three actions and their order are pinned; any that follow are left open.
    EXPECT_EQ(accessibleActions(link).mid(0, 3), (QStringList{"Copy", "Remove", "Open Link"}));
    EXPECT_FALSE(accessibleActions(text).contains(QStringLiteral("Open Link")));
    performAccessibleAction(link, "Open Link");
    EXPECT_EQ(workspace.requests.size(), 1U);
    performAccessibleAction(text, "Copy");
    EXPECT_EQ(clipboard.written, std::vector<std::string>{"plain words"});
    // Copying moved the plain text to the front, so the second card is now the link. The reference
    // is taken anew because the positions changed.
    performAccessibleAction(*view().cards()[1], "Remove");
    settle();
    EXPECT_EQ(previews(), std::vector<std::string>{"plain words"});
}

TEST(ClipboardHistoryPresentation, LinksTakeTheAccentTheIndicatorFollowsCopyAndHoverAndTimesHaveNoSeconds) {
    using Kind = ClipboardHistoryEntry::Kind;
    const RGBAColor amber = DesignTokens::systemOrange;
    // The accent passed in reaches links only; an email keeps the secondary text colour whatever
    // the accent is.
    EXPECT_EQ(ClipboardHistoryPresentation::symbolTint(Kind::link, amber), amber);
    EXPECT_EQ(ClipboardHistoryPresentation::symbolTint(Kind::email, amber), DesignTokens::textSecondary);
    EXPECT_EQ(ClipboardHistoryPresentation::kindSymbol(Kind::email), QStringLiteral("envelope"));
    EXPECT_EQ(ClipboardHistoryPresentation::kindLabel(Kind::link), QStringLiteral("Link"));
    // When a card is both copied and hovered, the check mark wins over the hover symbol.
    EXPECT_EQ(ClipboardHistoryPresentation::copyIndicator(true, true).symbol, QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(ClipboardHistoryPresentation::copyIndicator(true, false).color, DesignTokens::tintCharge);
    EXPECT_EQ(ClipboardHistoryPresentation::copyIndicator(false, true).symbol, QStringLiteral("doc.on.doc.fill"));
    EXPECT_EQ(ClipboardHistoryPresentation::copyIndicator(false, false).symbol, QStringLiteral("doc.on.doc"));
    // The capture's time in hours and minutes, in the C locale too, whose own short time format has seconds.
    const QDateTime captured(QDate(2026, 3, 2), QTime(10, 5, 30));
    // The time is built as local time and turned into seconds since the epoch, so the expected
    // 10:05 holds in the machine's own time zone. The 30 seconds would show up if the format
    // included them.
    EXPECT_EQ(ClipboardHistoryPresentation::captureTime(
                  WallInstant::fromEpoch(Duration::seconds(captured.toSecsSinceEpoch())), QLocale::c()),
              "10:05");
}

}  // namespace
}  // namespace nimbrel::testing_support
