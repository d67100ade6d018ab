// Small checks over recorded drawing, shared by the game's drawing tests: the
// listing as lines, the kinds of the calls and points compared within a tolerance.
#pragma once

#include "recording_renderer.hpp"
#include "tovrin/colors.hpp"
#include "world_fixture.hpp"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace tovrin::testing {

using dovask::testing::Call;
using dovask::testing::RecordingRenderer;

// One line per recorded call, as RecordingRenderer::listing writes them.
inline std::vector<std::string> listing_lines(const RecordingRenderer& r) {
    std::vector<std::string> lines;
    std::istringstream in(r.listing());
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The kinds of the recorded calls, in order.
inline std::vector<Call::Kind> call_kinds(const RecordingRenderer& r) {
    std::vector<Call::Kind> kinds;
    for (const Call& c : r.calls) {
        kinds.push_back(c.kind);
    }
    return kinds;
}

inline void expect_point_near(dovask::Vec2 actual, dovask::Vec2 expected, float tolerance,
                              const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

} // namespace tovrin::testing
