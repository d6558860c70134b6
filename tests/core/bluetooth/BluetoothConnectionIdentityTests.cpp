/*
 * Checks how raw address, session and UID text becomes a BluetoothConnectionIdentity, written here
 * as a set of keys, a name chosen from them and a flag. The factories run while the table is
 * built, and the test body compares the finished values. Key prefixes keep the kinds apart, so a
 * session and a UID with the same text would not match.
 */
#include "core/bluetooth/BluetoothConnectionIdentity.h"

#include <gtest/gtest.h>

#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

struct IdentityCase {
    const char* name;
    BluetoothConnectionIdentity identity;
    // Given as keys, name and flag, so a case pins down the whole identity and not just its name.
    BluetoothConnectionIdentity expected;
};

class IdentityForms : public testing::TestWithParam<IdentityCase> {};

TEST_P(IdentityForms, BuildsKeysAndName) {
    EXPECT_EQ(GetParam().identity, GetParam().expected);
}

// Text is trimmed, and blank text counts as absent. Addresses are also lowercased with dashes
// turned into colons, but "aa:bb" shows that no full length is demanded. The name is the address
// if there is one, else the smallest UID ("ab" before "zz", whatever the input order), else the
// session. The flag is true where a session key is all there is, which includes the anonymous
// placeholders.
INSTANTIATE_TEST_SUITE_P(
    Forms, IdentityForms,
    testing::Values(IdentityCase{"DashedPaddedAddress",
                                 BluetoothConnectionIdentity::device(" AA-BB-CC-DD-EE-FF\n", std::nullopt, {}),
                                 {{"address:aa:bb:cc:dd:ee:ff"}, "address:aa:bb:cc:dd:ee:ff", false}},
                    IdentityCase{"NothingUsable",
                                 BluetoothConnectionIdentity::device(" ", " ", {" "}),
                                 {{"session:anonymous-device"}, "session:anonymous-device", true}},
                    IdentityCase{"AddressNamesBeforeUIDAndSession",
                                 BluetoothConnectionIdentity::device("aa:bb", "12", {"zz", " ab "}),
                                 {{"address:aa:bb", "session:12", "uid:ab", "uid:zz"}, "address:aa:bb", false}},
                    IdentityCase{"SmallestUIDWithoutAddress",
                                 BluetoothConnectionIdentity::device(std::nullopt, "12", {"zz", "ab"}),
                                 {{"session:12", "uid:ab", "uid:zz"}, "uid:ab", false}},
                    IdentityCase{"SessionOnly",
                                 BluetoothConnectionIdentity::device(std::nullopt, "12", {}),
                                 {{"session:12"}, "session:12", true}},
                    IdentityCase{"BlankRoute",
                                 BluetoothConnectionIdentity::route(" \t"),
                                 {{"session:anonymous-route"}, "session:anonymous-route", true}},
                    IdentityCase{"Route",
                                 BluetoothConnectionIdentity::route(" bluez_sink.x "),
                                 {{"uid:bluez_sink.x"}, "uid:bluez_sink.x", false}},
                    IdentityCase{"BlankProvisional",
                                 BluetoothConnectionIdentity::provisional(" "),
                                 {{"session:anonymous-device"}, "session:anonymous-device", true}}),
    testing_support::CaseName());

}  // namespace
}  // namespace nimbrel
