#include "framework/graphics.hpp"

#include "font_face.hpp"
#include "gl_program.hpp"
#include "glyph_atlas.hpp"
#include "present_pacer.hpp"
#include "srgb.hpp"
#include "tessellation.hpp"
#include "utf8.hpp"
#include "x_errors.hpp"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace framework {
namespace {

// Positions in view units become clip space here, so the batch never needs
// rewriting when the window changes size.
constexpr const char* vertex_source = R"(#version 150 core
uniform vec2 view_size;
in vec2 position;
in vec2 texture_coordinates;
in vec4 color;
out vec2 uv;
out vec4 tint;
void main() {
    uv = texture_coordinates;
    tint = color;
    gl_Position = vec4(position.x / view_size.x * 2.0 - 1.0,
                       1.0 - position.y / view_size.y * 2.0, 0.0, 1.0);
}
)";

// Text and translucent shapes: the vertex colour with the atlas's coverage as extra
// alpha (shapes sample the atlas's white patch).
constexpr const char* fragment_source = R"(#version 150 core
uniform sampler2D atlas;
in vec2 uv;
in vec4 tint;
out vec4 fragment;
void main() {
    fragment = vec4(tint.rgb, tint.a * texture(atlas, uv).r);
}
)";

// Opaque shapes, most of a frame: one colour per shape, so the colour is flat and
// nothing is sampled nor blended, which a software rasteriser shades far faster.
constexpr const char* opaque_vertex_source = R"(#version 150 core
uniform vec2 view_size;
in vec2 position;
in vec4 color;
flat out vec4 tint;
void main() {
    tint = color;
    gl_Position = vec4(position.x / view_size.x * 2.0 - 1.0,
                       1.0 - position.y / view_size.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* opaque_fragment_source = R"(#version 150 core
flat in vec4 tint;
out vec4 fragment;
void main() {
    fragment = tint;
}
)";

struct Vertex {
    float x, y;
    float u, v;
    float r, g, b, a;
};

bool finite(float value) {
    return std::isfinite(value);
}

std::string number(float value) {
    return std::to_string(value);
}

Result<void> check_mode(DrawMode mode, const char* what) {
    if (!mode.is_fill() && !(finite(mode.width) && mode.width >= 0.0f)) {
        return std::unexpected(Error{std::string("Drawing ") + what + ": the line width " +
                                     number(mode.width) + " is not a finite number >= 0"});
    }
    return {};
}

// The refresh period of the display that shows the window, from the display's
// current mode. The window's own display mode would be the mode it takes when made
// fullscreen, whose rate need not be the desktop's.
detail::PaceClock::duration display_refresh_period(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) {
        mode.refresh_rate = 0;
    }
    return detail::refresh_period(mode.refresh_rate);
}

} // namespace

// The two ways the batch is drawn. Opaque shapes overwrite the pixels (blending
// with an alpha of 1 would give the same); text and translucent shapes blend "over".
// Both write through the same sRGB conversion: switching it on and off within a
// frame would make a software driver finish the frame so far, in the middle.
enum class Pass : std::uint8_t { Opaque, Blended };

// A shader program with its vertex layout over the shared vertex buffer.
struct Pipeline {
    GLuint program = 0;
    GLuint vertex_array = 0;
    GLint view_size_location = -1;
};

// The rectangle around some vertices, to tell whether two parts of a frame may
// overlap. Empty until a point is added.
struct Box {
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;

    void add(float x, float y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    void add(const Box& other) {
        add(other.left, other.top);
        add(other.right, other.bottom);
    }
    // Touching counts as overlapping.
    bool overlaps(const Box& other) const {
        return left <= other.right && other.left <= right && top <= other.bottom &&
               other.top <= bottom;
    }
};

// A stretch of the frame, drawn as its opaque shapes and then its blended ones: two
// draw calls at most. An opaque shape joins the current segment, and so is drawn
// before the blended things already in it, only where it cannot overlap them;
// otherwise it starts the next segment. Order within each pass is kept, so the
// picture is the one the calls describe, with far fewer switches between passes.
struct Segment {
    std::size_t opaque_first = 0, opaque_count = 0;
    std::size_t blended_first = 0, blended_count = 0;
    Box blended_box;
};

struct Graphics::Impl {
    SDL_Window* window = nullptr;
    bool srgb_framebuffer = false;
    detail::PresentPacer pacer{detail::SwapPacing::Unpaced};
    Pipeline opaque, blended;
    GLuint vertex_buffer = 0;
    std::size_t buffer_capacity = 0; // bytes
    std::optional<detail::GlyphAtlas> atlas;

    std::vector<Vertex> opaque_batch, blended_batch;
    std::vector<Segment> segments; // cover both batches, in drawing order
    std::vector<Point> triangles;
    std::vector<Vertex> shape; // one shape's vertices on their way into a batch
    tessellation::Scratch scratch;
    tessellation::UnitCircles circles;

    Color background{0.0f, 0.0f, 0.0f, 1.0f};
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Color shader_color{1.0f, 1.0f, 1.0f, 1.0f}; // `color` as the framebuffer takes it
    Point view{1.0f, 1.0f};

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    ~Impl() {
        atlas.reset();
        if (vertex_buffer != 0) {
            glDeleteBuffers(1, &vertex_buffer);
        }
        for (Pipeline* pipeline : {&opaque, &blended}) {
            if (pipeline->vertex_array != 0) {
                glDeleteVertexArrays(1, &pipeline->vertex_array);
            }
            if (pipeline->program != 0) {
                glDeleteProgram(pipeline->program);
            }
        }
    }

    Color to_framebuffer(Color c) const {
        if (!srgb_framebuffer) {
            return c;
        }
        return {srgb_to_linear(c.red), srgb_to_linear(c.green), srgb_to_linear(c.blue), c.alpha};
    }

    // Adds one shape's (or glyph's) vertices to the frame, in its pass.
    void append(Pass pass, std::span<const Vertex> vertices) {
        if (vertices.empty()) {
            return;
        }
        Box box;
        bool may_overlap = !segments.empty() && segments.back().blended_count > 0;
        if (pass == Pass::Blended || may_overlap) {
            for (const Vertex& v : vertices) {
                box.add(v.x, v.y);
            }
        }
        if (segments.empty() ||
            (pass == Pass::Opaque && may_overlap && segments.back().blended_box.overlaps(box))) {
            Segment next;
            next.opaque_first = opaque_batch.size();
            next.blended_first = blended_batch.size();
            segments.push_back(next);
        }
        Segment& segment = segments.back();
        if (pass == Pass::Opaque) {
            opaque_batch.insert(opaque_batch.end(), vertices.begin(), vertices.end());
            segment.opaque_count += vertices.size();
        } else {
            blended_batch.insert(blended_batch.end(), vertices.begin(), vertices.end());
            segment.blended_count += vertices.size();
            segment.blended_box.add(box);
        }
    }

    void append_triangles() {
        float white = atlas->white_u();
        const Color& c = shader_color;
        shape.clear();
        for (const Point& p : triangles) {
            shape.push_back({p.x, p.y, white, white, c.red, c.green, c.blue, c.alpha});
        }
        triangles.clear();
        // Only an alpha of exactly 1 makes blending give back the source unchanged.
        append(color.alpha == 1.0f ? Pass::Opaque : Pass::Blended, shape);
    }

    void append_glyph(const detail::AtlasGlyph& glyph, float pen_x, float baseline) {
        float x0 = pen_x + float(glyph.left);
        float y0 = baseline - float(glyph.top);
        float x1 = x0 + float(glyph.width);
        float y1 = y0 + float(glyph.rows);
        const Color& c = shader_color;
        Vertex top_left{x0, y0, glyph.u0, glyph.v0, c.red, c.green, c.blue, c.alpha};
        Vertex top_right{x1, y0, glyph.u1, glyph.v0, c.red, c.green, c.blue, c.alpha};
        Vertex bottom_right{x1, y1, glyph.u1, glyph.v1, c.red, c.green, c.blue, c.alpha};
        Vertex bottom_left{x0, y1, glyph.u0, glyph.v1, c.red, c.green, c.blue, c.alpha};
        const Vertex quad[] = {top_left, top_right,    bottom_right,
                               top_left, bottom_right, bottom_left};
        append(Pass::Blended, quad);
    }

    // Drops what is batched, drawing nothing.
    void discard() {
        opaque_batch.clear();
        blended_batch.clear();
        segments.clear();
    }

    void use(Pass pass) {
        const Pipeline& pipeline = pass == Pass::Opaque ? opaque : blended;
        glUseProgram(pipeline.program);
        glUniform2f(pipeline.view_size_location, view.x, view.y);
        glBindVertexArray(pipeline.vertex_array);
        if (pass == Pass::Opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
        }
    }

    void flush() {
        if (segments.empty()) {
            return;
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, atlas->texture());
        glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer);
        // The blended vertices follow the opaque ones in the buffer.
        std::size_t opaque_bytes = opaque_batch.size() * sizeof(Vertex);
        std::size_t bytes = opaque_bytes + blended_batch.size() * sizeof(Vertex);
        // Orphan the old storage each time, so the driver never waits for the GPU
        // to finish the previous frame's draw before we write.
        if (bytes > buffer_capacity) {
            buffer_capacity = std::max(bytes, 2 * buffer_capacity);
        }
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(buffer_capacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(opaque_bytes), opaque_batch.data());
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(opaque_bytes), GLsizeiptr(bytes - opaque_bytes),
                        blended_batch.data());
        std::optional<Pass> in_use;
        auto draw = [&](Pass pass, std::size_t first, std::size_t count) {
            if (count == 0) {
                return;
            }
            if (in_use != pass) {
                use(pass);
                in_use = pass;
            }
            glDrawArrays(GL_TRIANGLES, GLint(first), GLsizei(count));
        };
        for (const Segment& segment : segments) {
            draw(Pass::Opaque, segment.opaque_first, segment.opaque_count);
            draw(Pass::Blended, opaque_batch.size() + segment.blended_first, segment.blended_count);
        }
        discard();
    }

    // Software OpenGL builds the code for each pipeline state on its first draw,
    // taking milliseconds and megabytes: do that here, at creation, rather than in
    // the middle of the first frame. The triangles have no area and paint nothing.
    void prepare_pipelines() {
        const Vertex nothing[3] = {};
        append(Pass::Opaque, nothing);
        append(Pass::Blended, nothing);
        flush();
    }

    void resize() {
        flush();
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        view = {float(std::max(width, 1)), float(std::max(height, 1))};
        int pixels_x = 0, pixels_y = 0;
        SDL_GL_GetDrawableSize(window, &pixels_x, &pixels_y);
        glViewport(0, 0, pixels_x, pixels_y);
    }
};

namespace {

// Builds a pipeline's program and its vertex layout over `buffer`; an attribute the
// program does not read is left out.
Result<Pipeline> make_pipeline(const char* vertex, const char* fragment, GLuint buffer) {
    auto program = gl::build_program(vertex, fragment);
    if (!program) {
        return std::unexpected(program.error());
    }
    Pipeline pipeline;
    pipeline.program = *program;
    pipeline.view_size_location = glGetUniformLocation(pipeline.program, "view_size");
    glGenVertexArrays(1, &pipeline.vertex_array);
    glBindVertexArray(pipeline.vertex_array);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    auto attribute = [&](const char* name, GLint components, std::size_t offset) {
        GLint location = glGetAttribLocation(pipeline.program, name);
        if (location < 0) {
            return;
        }
        glEnableVertexAttribArray(GLuint(location));
        glVertexAttribPointer(GLuint(location), components, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute("position", 2, offsetof(Vertex, x));
    attribute("texture_coordinates", 2, offsetof(Vertex, u));
    attribute("color", 4, offsetof(Vertex, r));
    return pipeline;
}

} // namespace

Graphics::Graphics(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Graphics::Graphics(Graphics&&) noexcept = default;
Graphics& Graphics::operator=(Graphics&&) noexcept = default;
Graphics::~Graphics() = default;

Result<Graphics> Graphics::create(SDL_Window* window, bool srgb_framebuffer,
                                  detail::PresentPacer pacer) {
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    impl->srgb_framebuffer = srgb_framebuffer;
    impl->pacer = pacer;

    glGenBuffers(1, &impl->vertex_buffer);
    for (auto [pipeline, vertex, fragment] :
         {std::tuple{&impl->blended, vertex_source, fragment_source},
          std::tuple{&impl->opaque, opaque_vertex_source, opaque_fragment_source}}) {
        auto made = make_pipeline(vertex, fragment, impl->vertex_buffer);
        if (!made) {
            return std::unexpected(made.error());
        }
        *pipeline = *made;
    }
    glUseProgram(impl->blended.program);
    glUniform1i(glGetUniformLocation(impl->blended.program, "atlas"), 0);

    auto atlas = detail::GlyphAtlas::create();
    if (!atlas) {
        return std::unexpected(atlas.error());
    }
    impl->atlas.emplace(std::move(*atlas));

    // Standard "over" for colour in the blended pass; alpha accumulates so the
    // window's alpha stays meaningful where something translucent lies over the
    // background.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (srgb_framebuffer) {
        glEnable(GL_FRAMEBUFFER_SRGB);
    }
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        return std::unexpected(
            Error{"Setting up the drawing state: OpenGL error " + std::to_string(e)});
    }
    impl->shader_color = impl->to_framebuffer(impl->color);
    impl->resize();
    impl->prepare_pipelines();
    return Graphics(std::move(impl));
}

void Graphics::resize() {
    impl_->resize();
}

void Graphics::set_background_color(Color color) {
    impl_->background = color;
}

Color Graphics::background_color() const {
    return impl_->background;
}

void Graphics::clear() {
    // Everything batched so far would be painted over: drop it instead of drawing it.
    impl_->discard();
    Color c = impl_->to_framebuffer(impl_->background);
    glClearColor(c.red, c.green, c.blue, c.alpha);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Graphics::set_color(Color color) {
    impl_->color = color;
    impl_->shader_color = impl_->to_framebuffer(color);
}

Color Graphics::color() const {
    return impl_->color;
}

Result<void> Graphics::circle(DrawMode mode, Point centre, float radius, float tolerance) {
    if (!(finite(centre.x) && finite(centre.y))) {
        return std::unexpected(Error{"Drawing a circle: the centre is not finite"});
    }
    if (!(finite(radius) && radius >= 0.0f)) {
        return std::unexpected(Error{"Drawing a circle: the radius " + number(radius) +
                                     " is not a finite number >= 0"});
    }
    if (!(finite(tolerance) && tolerance > 0.0f)) {
        return std::unexpected(Error{"Drawing a circle: the tolerance " + number(tolerance) +
                                     " is not a finite number > 0"});
    }
    if (auto ok = check_mode(mode, "a circle"); !ok) {
        return ok;
    }
    float outer = mode.is_fill() ? radius : radius + mode.width / 2.0f;
    int segments = tessellation::circle_segments(outer, tolerance);
    if (segments == 0) {
        return {};
    }
    auto unit = impl_->circles.get(segments);
    if (mode.is_fill()) {
        tessellation::fill_circle(unit, centre, radius, impl_->triangles);
    } else {
        tessellation::line_circle(unit, centre, radius, mode.width, impl_->triangles);
    }
    impl_->append_triangles();
    return {};
}

Result<void> Graphics::polygon(DrawMode mode, std::span<const Point> points) {
    for (const Point& p : points) {
        if (!(finite(p.x) && finite(p.y))) {
            return std::unexpected(Error{"Drawing a polygon: a point is not finite"});
        }
    }
    if (auto ok = check_mode(mode, "a polygon"); !ok) {
        return ok;
    }
    if (mode.is_fill()) {
        tessellation::fill_polygon(points, impl_->triangles, impl_->scratch);
    } else {
        tessellation::line_polygon(points, mode.width, impl_->triangles, impl_->scratch);
    }
    impl_->append_triangles();
    return {};
}

Result<void> Graphics::draw(const Text& text, Point top_left) {
    if (!(finite(top_left.x) && finite(top_left.y))) {
        return std::unexpected(Error{"Drawing a text: the position is not finite"});
    }
    const detail::FontFace& face = text.font().face();
    // Whole view units keep the glyphs' pixels on the window's pixels, unblurred.
    float left = std::round(top_left.x);
    float pen_x = left;
    float baseline = std::round(top_left.y) + std::round(face.ascent());
    const std::string& string = text.string();
    for (std::size_t pos = 0; pos < string.size();) {
        char32_t code_point = utf8::next(string, pos);
        if (code_point == U'\n') {
            pen_x = left;
            baseline += std::round(face.line_height());
            continue;
        }
        std::uint32_t index = face.glyph_index(code_point);
        auto glyph = impl_->atlas->glyph(face, index);
        if (glyph && !*glyph) {
            // The atlas is full: draw what uses it, then start it afresh.
            impl_->flush();
            impl_->atlas->reset();
            glyph = impl_->atlas->glyph(face, index);
        }
        if (!glyph) {
            return std::unexpected(glyph.error());
        }
        if (!*glyph) {
            return std::unexpected(Error{"Drawing a text: a glyph does not fit the glyph texture"});
        }
        const detail::AtlasGlyph& g = **glyph;
        if (g.width > 0 && g.rows > 0) {
            impl_->append_glyph(g, pen_x, baseline);
        }
        pen_x += g.advance;
    }
    return {};
}

void Graphics::flush() {
    impl_->flush();
}

Result<void> Graphics::present() {
    impl_->flush();
    const bool paced = impl_->pacer.may_wait();
    // The swap alone is timed: how long it took tells whether vsync held it.
    const auto began = paced ? detail::PaceClock::now() : detail::PaceClock::time_point{};
    SDL_GL_SwapWindow(impl_->window);
    // The display's rate is read at each present: the window may have moved to
    // another display, or the display changed its mode.
    if (paced) {
        const auto returned = detail::PaceClock::now();
        const auto until =
            impl_->pacer.wait_after_swap(began, returned, display_refresh_period(impl_->window));
        if (until) {
            std::this_thread::sleep_until(*until);
        }
    }
    return detail::check_x_errors("Presenting the frame");
}

Point Graphics::view_size() const {
    return impl_->view;
}

} // namespace framework
