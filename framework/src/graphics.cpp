#include "framework/graphics.hpp"

#include "font_face.hpp"
#include "gl_program.hpp"
#include "glyph_atlas.hpp"
#include "srgb.hpp"
#include "tessellation.hpp"
#include "utf8.hpp"

#include <SDL.h>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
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

// Shapes sample the atlas's white patch and text its glyph coverage: both are the
// vertex colour with the coverage as extra alpha.
constexpr const char* fragment_source = R"(#version 150 core
uniform sampler2D atlas;
in vec2 uv;
in vec4 tint;
out vec4 fragment;
void main() {
    fragment = vec4(tint.rgb, tint.a * texture(atlas, uv).r);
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

} // namespace

struct Graphics::Impl {
    SDL_Window* window = nullptr;
    bool srgb_framebuffer = false;
    GLuint program = 0;
    GLuint vertex_array = 0;
    GLuint vertex_buffer = 0;
    GLint view_size_location = -1;
    std::size_t buffer_capacity = 0; // bytes
    std::optional<detail::GlyphAtlas> atlas;

    std::vector<Vertex> batch;
    std::vector<Point> triangles;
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
        if (vertex_array != 0) {
            glDeleteVertexArrays(1, &vertex_array);
        }
        if (program != 0) {
            glDeleteProgram(program);
        }
    }

    Color to_framebuffer(Color c) const {
        if (!srgb_framebuffer) {
            return c;
        }
        return {srgb_to_linear(c.red), srgb_to_linear(c.green), srgb_to_linear(c.blue), c.alpha};
    }

    void append_triangles() {
        float white = atlas->white_u();
        const Color& c = shader_color;
        for (const Point& p : triangles) {
            batch.push_back({p.x, p.y, white, white, c.red, c.green, c.blue, c.alpha});
        }
        triangles.clear();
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
        batch.insert(batch.end(),
                     {top_left, top_right, bottom_right, top_left, bottom_right, bottom_left});
    }

    void flush() {
        if (batch.empty()) {
            return;
        }
        glUseProgram(program);
        glUniform2f(view_size_location, view.x, view.y);
        glBindVertexArray(vertex_array);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, atlas->texture());
        glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer);
        std::size_t bytes = batch.size() * sizeof(Vertex);
        // Orphan the old storage each time, so the driver never waits for the GPU
        // to finish the previous frame's draw before we write.
        if (bytes > buffer_capacity) {
            buffer_capacity = std::max(bytes, 2 * buffer_capacity);
        }
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(buffer_capacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), batch.data());
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(batch.size()));
        batch.clear();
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

Graphics::Graphics(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Graphics::Graphics(Graphics&&) noexcept = default;
Graphics& Graphics::operator=(Graphics&&) noexcept = default;
Graphics::~Graphics() = default;

Result<Graphics> Graphics::create(SDL_Window* window, bool srgb_framebuffer) {
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    impl->srgb_framebuffer = srgb_framebuffer;

    auto program = gl::build_program(vertex_source, fragment_source);
    if (!program) {
        return std::unexpected(program.error());
    }
    impl->program = *program;
    impl->view_size_location = glGetUniformLocation(impl->program, "view_size");
    glUseProgram(impl->program);
    glUniform1i(glGetUniformLocation(impl->program, "atlas"), 0);

    glGenVertexArrays(1, &impl->vertex_array);
    glGenBuffers(1, &impl->vertex_buffer);
    glBindVertexArray(impl->vertex_array);
    glBindBuffer(GL_ARRAY_BUFFER, impl->vertex_buffer);
    auto attribute = [&](const char* name, GLint components, std::size_t offset) {
        GLint location = glGetAttribLocation(impl->program, name);
        glEnableVertexAttribArray(GLuint(location));
        glVertexAttribPointer(GLuint(location), components, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute("position", 2, offsetof(Vertex, x));
    attribute("texture_coordinates", 2, offsetof(Vertex, u));
    attribute("color", 4, offsetof(Vertex, r));

    auto atlas = detail::GlyphAtlas::create();
    if (!atlas) {
        return std::unexpected(atlas.error());
    }
    impl->atlas.emplace(std::move(*atlas));

    glEnable(GL_BLEND);
    // Standard "over" for colour; alpha accumulates so the window's alpha stays
    // meaningful where something translucent lies over the background.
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
    impl_->batch.clear();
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

void Graphics::present() {
    impl_->flush();
    SDL_GL_SwapWindow(impl_->window);
}

Point Graphics::view_size() const {
    return impl_->view;
}

} // namespace framework
