/*
 * Checks the rules that turn a Bluetooth device's name, address and class numbers into keys, a
 * symbol name and a judgement of whether it is an audio device. A folded form of the name recurs
 * in several of them: "Desk Speaker" becomes "deskspeaker" in both the match keys and the device
 * key. Where several sources could decide, the tables pin down which one wins.
 */
#include "core/bluetooth/BluetoothDeviceText.h"

#include <gtest/gtest.h>

#include <unicode/locid.h>

#include "core/bluetooth/BluetoothAudioEvidence.h"
#include "core/bluetooth/BluetoothDevice.h"

namespace nimbrel {
namespace {

TEST(BluetoothNameKey, FoldsCaseDiacriticsAndDropsPunctuation) {
    EXPECT_EQ(nameKey("AirPods Pro (2)"), "airpodspro2");
    // The curly apostrophe and the spaces vanish, the accent is stripped and the sharp s becomes
    // "ss", which gives the three final s letters.
    EXPECT_EQ(nameKey("Tom’s Écouteurs ß"), "tomsecouteursss");
    EXPECT_EQ(nameKey(" !?- "), "");
    EXPECT_EQ(nameKey(std::nullopt), "");
    // The literal is split because a hex escape would go on to swallow B, a and d as digits. The
    // two invalid UTF-8 bytes are dropped without losing the rest of the name.
    EXPECT_EQ(nameKey("\xff\xfe"
                      "Bad"),
              "bad");
}

TEST(BluetoothNameKey, DoesNotDependOnTheUsersLocale) {
    const icu::Locale previous = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
    const std::string key = nameKey("HEADSET IRIS");
    const std::string symbol = symbolName("AIRPODS PRO", std::nullopt);
    icu::Locale::setDefault(previous, status);
    EXPECT_EQ(key, "headsetiris");
    EXPECT_EQ(symbol, "airpodspro");
}

TEST(BluetoothSymbolName, ChoosesByNameThenSpeakerClass) {
    struct Case {
        const char* name;
        std::optional<std::uint32_t> minorClass;
        const char* symbol;
    };
    // A known product name beats the class: AirPods Pro with class 5 does not become a speaker.
    // The class decides for unknown names alone, where 5 and 7 give the speaker and 6 or no class
    // the headphones.
    const Case cases[] = {
        {"My AIRPODS MAX", std::nullopt, "airpodsmax"},
        {"AirPods Pro", 5, "airpodspro"},
        {"AirPods (4th generation)", std::nullopt, "airpods.gen4"},
        {"AirPods 4", std::nullopt, "airpods.gen4"},
        {"AirPods", std::nullopt, "airpods.gen3"},
        {"Beats Solo", 5, "beats.headphones"},
        {"Party Speaker", 5, "hifispeaker.fill"},
        {"Party Speaker", 7, "hifispeaker.fill"},
        {"Party Speaker", 6, "headphones"},
        {"Party Speaker", std::nullopt, "headphones"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(symbolName(c.name, c.minorClass), c.symbol) << c.name;
    }
}

TEST(BluetoothBaselineMatchKeys, TakesNormalizedAddressAndNameKey) {
    EXPECT_EQ(baselineMatchKeys(" AA-BB ", "Desk Speaker"),
              (std::set<std::string>{"address:aa:bb", "name:deskspeaker"}));
    // A name that folds to nothing adds no key; a bare "name:" would match unrelated nameless
    // devices.
    EXPECT_TRUE(baselineMatchKeys(std::nullopt, "   ").empty());
}

TEST(BluetoothRemoteNameRequest, OnlyWithoutUsableNameAndWithAddress) {
    EXPECT_TRUE(shouldRequestRemoteName(std::nullopt, " 0123 "));
    // "--" folds to an empty key and so counts as no name.
    EXPECT_TRUE(shouldRequestRemoteName("--", "aa:bb"));
    EXPECT_FALSE(shouldRequestRemoteName("x", "aa:bb"));
    EXPECT_FALSE(shouldRequestRemoteName(std::nullopt, std::nullopt));
}

TEST(BluetoothDeviceKey, AddressElseNameElseFallback) {
    EXPECT_EQ(normalizedAddress({.address = "AA-BB-CC-DD-EE-FF"}), "aa:bb:cc:dd:ee:ff");
    EXPECT_EQ(normalizedAddress({.name = "Desk Speaker"}), "name-deskspeaker");
    // With neither address nor name the key is a fixed text, so it cannot tell two such devices
    // apart.
    EXPECT_EQ(normalizedAddress({}), "name-bluetoothaudio");
}

TEST(BluetoothDeviceKey, SamePeerByAddressElseByObject) {
    const BluetoothDevice first{.sessionToken = 1, .address = "AA:BB"};
    EXPECT_TRUE(samePhysicalPeer(first, {.sessionToken = 2, .address = "aa-bb"}));
    EXPECT_FALSE(samePhysicalPeer(first, {.sessionToken = 2, .address = "aa:bc"}));
    // One side has no address, so the tokens decide, and 1 differs from 2.
    EXPECT_FALSE(samePhysicalPeer(first, {.sessionToken = 2}));
    EXPECT_TRUE(samePhysicalPeer({.sessionToken = 3}, {.sessionToken = 3, .name = "x"}));
}

TEST(BluetoothAudioEvidence, ClassThenRouteThenProductWord) {
    struct Case {
        std::uint32_t majorClass;
        std::optional<std::string> name;
        bool matchesRoute;
        BluetoothAudioEvidence expected;
    };
    // The first two rows also show precedence: a class of 4 suffices for a device called Keyboard,
    // and a matching route outranks the product word in the name. "HEAD-SET" is recognized despite
    // its case and hyphen.
    const Case cases[] = {
        {4, "Keyboard", false, BluetoothAudioEvidence::deviceClass},
        {5, "Travel Earbuds", true, BluetoothAudioEvidence::coreAudioRoute},
        {5, "Travel Earbuds", false, BluetoothAudioEvidence::knownProduct},
        {1, "HEAD-SET", false, BluetoothAudioEvidence::knownProduct},
        {5, "Keyboard", false, BluetoothAudioEvidence::none},
        {5, std::nullopt, false, BluetoothAudioEvidence::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(audioEvidence(c.majorClass, c.name, c.matchesRoute), c.expected) << c.name.value_or("<none>");
    }
    EXPECT_EQ(evidenceText(BluetoothAudioEvidence::knownProduct), "known-product");
}

}  // namespace
}  // namespace nimbrel
