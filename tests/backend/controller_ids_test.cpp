/*
 * Tests the mapping between controller ids and SDL instance ids against a map-backed table.
 * Listing gives id 0 first and then one id for each present instance id 0 to 3, in ascending
 * order. Each id is its instance id plus one. Looking up an id with no controller is fatal, with a
 * message naming the id.
 */
#include "dovask/backend/controller_ids.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace dovask::backend {
namespace {

// A stand-in for the framework's table of game controllers: instance id to pad.
struct FakeTable {
    std::map<SDL_JoystickID, int> pads;

    // has is the predicate given to controller_ids. find returns a pointer into the map or
    // nullptr, which is the shape require_gamepad receives.
    bool has(SDL_JoystickID instance_id) const { return pads.contains(instance_id); }
    const int* find(SDL_JoystickID instance_id) const {
        const auto it = pads.find(instance_id);
        return it == pads.end() ? nullptr : &it->second;
    }
};

struct ListCase {
    const char* name;
    std::vector<SDL_JoystickID> instance_ids;
    std::vector<ControllerId> expected;
};

// For example, instance ids {0, 2} give 0, then 0+1 and 2+1, hence {0, 1, 3}. Input order does not
// matter, and instance ids from 4 up are left out.
const ListCase list_cases[] = {
    {"no game controller", {}, {0}},
    {"instance ids 0 and 2", {0, 2}, {0, 1, 3}},
    {"all four listed ids", {3, 1, 0, 2}, {0, 1, 2, 3, 4}},
    {"instance id 4 and above are never listed", {4, 5, 17}, {0}},
    {"instance ids 3 and 4", {3, 4}, {0, 4}},
};

TEST(ControllerIds, KeyboardFirstThenInstanceIdsZeroToThreeAscending) {
    for (const ListCase& c : list_cases) {
        SCOPED_TRACE(c.name);
        FakeTable table;
        for (const SDL_JoystickID id : c.instance_ids) {
            table.pads[id] = static_cast<int>(id);
        }
        EXPECT_EQ(controller_ids([&](SDL_JoystickID i) { return table.has(i); }), c.expected);
    }
}

TEST(ControllerIds, IdAndInstanceIdAreOneApart) {
    EXPECT_EQ(to_controller_id(0), 1u);
    EXPECT_EQ(to_controller_id(3), 4u);
    EXPECT_EQ(to_instance_id(1), 0);
    EXPECT_EQ(to_instance_id(5), 4);
}

TEST(ControllerIds, ReadingAnIdFindsTheControllerUnderTheInstanceIdBelowIt) {
    FakeTable table;
    table.pads = {{0, 100}, {4, 104}};
    const auto find = [&](SDL_JoystickID i) { return table.find(i); };
    EXPECT_EQ(*require_gamepad(1, find), 100);
    // Instance id 4 lies beyond what listing covers, yet id 5 still reaches it.
    EXPECT_EQ(*require_gamepad(5, find), 104); // never listed, still readable
}

TEST(ControllerIds, AnIdWithoutAControllerIsFatal) {
    FakeTable table;
    table.pads = {{0, 100}, {2, 102}};
    const auto find = [&](SDL_JoystickID i) { return table.find(i); };
    // Ids 2 and 4 map to instance ids 1 and 3, which are absent here; 5 and 1000 map to 4 and 999.
    for (const ControllerId id : {2u, 4u, 5u, 1000u}) {
        SCOPED_TRACE(id);
        try {
            require_gamepad(id, find);
            ADD_FAILURE() << "no fatal failure";
        } catch (const FatalError& e) {
            EXPECT_EQ(std::string(e.what()), "No game controller with id " + std::to_string(id));
        }
    }
}

} // namespace
} // namespace dovask::backend
