// The main of every test executable with window tests: each test process runs in a
// session of its own (session.hpp), begun before the first test and ended after the
// last. Listing the tests begins nothing.
#include "session.hpp"

#include <exception>
#include <gtest/gtest.h>

namespace {

class Session : public ::testing::Environment {
public:
    void SetUp() override {
        try {
            test_support::begin_session();
        } catch (const std::exception& e) {
            FAIL() << "cannot set the test process apart: " << e.what();
        }
    }
    void TearDown() override { test_support::end_session(); }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new Session);
    return RUN_ALL_TESTS();
}
