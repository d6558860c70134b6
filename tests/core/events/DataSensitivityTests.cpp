#include "core/events/DataSensitivity.h"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace nimbrel {
namespace {

TEST(DataSensitivityJson, EncodesAsObjectNamedAfterTheCase) {
    EXPECT_EQ(nlohmann::json(DataSensitivity::publicState).dump(), R"({"publicState":{}})");
    EXPECT_EQ(nlohmann::json(DataSensitivity::personalMetadata).dump(), R"({"personalMetadata":{}})");
    EXPECT_EQ(nlohmann::json(DataSensitivity::highlySensitive).dump(), R"({"highlySensitive":{}})");
}

TEST(DataSensitivityJson, DecodesTheOneNamedCaseIgnoringOtherMembers) {
    const struct {
        const char* json;
        DataSensitivity expected;
    } rows[] = {
        {R"({"publicState":{}})", DataSensitivity::publicState},
        {R"({"highlySensitive":{},"note":1})", DataSensitivity::highlySensitive},
        {R"({"personalMetadata":{"extra":true}})", DataSensitivity::personalMetadata},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(nlohmann::json::parse(row.json).get<DataSensitivity>(), row.expected) << row.json;
    }
}

TEST(DataSensitivityJson, RefusesNoneOrSeveralCasesWithItsOwnMessage) {
    for (const auto* text :
         {R"({})", R"({"note":{}})", R"({"publicState":{},"highlySensitive":{}})", R"({"PublicState":{}})"}) {
        try {
            (void)nlohmann::json::parse(text).get<DataSensitivity>();
            ADD_FAILURE() << "decoded " << text;
        } catch (const nlohmann::json::type_error& error) {
            EXPECT_NE(std::string(error.what()).find("Invalid number of keys found, expected one."), std::string::npos)
                << error.what();
        }
    }
}

TEST(DataSensitivityJson, RefusesOtherShapes) {
    for (const auto* text : {R"("publicState")", R"([])", R"({"publicState":1})", "null"}) {
        EXPECT_THROW((void)nlohmann::json::parse(text).get<DataSensitivity>(), nlohmann::json::type_error) << text;
    }
}

}  // namespace
}  // namespace nimbrel
