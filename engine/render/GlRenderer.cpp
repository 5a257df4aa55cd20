/*
 * Draws a scene on the GPU into an offscreen framebuffer, which presentInto() copies to the window
 * and picture() reads back. renderScene() sets the GL state and hands the scene to a
 * RenderVisitor; the drawing calls turn shapes, pictures and glyphs into pixel-space vertices.
 * Consecutive shapes with the same texture form one batch, and flush() draws it with the clip
 * state in force at that moment. A change of texture or clip therefore has to flush before it
 * changes anything. Open clips take one stencil bit each, up to eight.
 */
#include "engine/render/GlRenderer.h"

// GlRenderer
//   the GPU side (program, buffers, framebuffer)
//   canvas
//   frames
//   batches
//   drawing
//   clipping

#include "engine/render/PackedColor.h"
#include "engine/render/PictureGeometry.h"
#include "engine/render/PolygonTriangulator.h"
#include "engine/render/RenderVisitor.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

namespace engine {

namespace {

using PictureGeometry::isDrawable;

// One stencil bit per open clip.
constexpr size_t kStencilBits = 8;

// Texels become texture coordinates per vertex, not per fragment. Every shape has one colour,
// so it is not interpolated.
const char* const kVertexShader = R"(#version 300 es
uniform vec2 uPixelsToClip;
uniform vec2 uTextureSize;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexel;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aRegion;
out vec2 vTexture;
flat out vec4 vColour;
flat out vec4 vBounds;
void main() {
    vTexture = aTexel / uTextureSize;
    vColour = aColour;
    vBounds = (aRegion + vec4(0.5, 0.5, -0.5, -0.5)) / uTextureSize.xyxy;
    gl_Position = vec4(aPosition * uPixelsToClip - 1.0, 0.0, 1.0);
}
)";

// Sampling is clamped to the centres of the region's edge texels, so a frame of an atlas never
// shows the frames next to it. A batch whose every quad shows its whole texture needs no
// clamp (the texture's own edge clamping gives the same texels), and a program without it
// costs every fragment less. While a mask is drawn with an alpha threshold, what is not above
// it leaves no mark; that variant is a program of its own, since a shader that may discard
// costs every other draw its speed.
const char* const kFragmentShader = R"(
precision highp float;
uniform sampler2D uTexture;
uniform float uThreshold;
in vec2 vTexture;
flat in vec4 vColour;
flat in vec4 vBounds;
out vec4 fragColour;
void main() {
#ifdef WHOLE
    vec4 colour = texture(uTexture, vTexture) * vColour;
#else
    vec4 colour = texture(uTexture, clamp(vTexture, vBounds.xy, vBounds.zw)) * vColour;
#endif
#ifdef THRESHOLD
    if (colour.a <= uThreshold)
        discard;
#endif
    fragColour = colour;
}
)";

// A failure is reported on stderr and the shader is returned all the same; linking with it then
// fails and is reported as well.
GLuint compile(GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "GL renderer: a shader does not compile: %s\n", log);
    }
    return shader;
}

// What a program leaves out or adds.
enum class Variant { Clamped, Whole, Threshold };

GLuint link(Variant variant) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const char* defines = variant == Variant::Whole       ? "#define WHOLE\n"
                          : variant == Variant::Threshold ? "#define THRESHOLD\n"
                                                          : "";
    // The #version line has to come first in a shader, so the defines go between it and the shared
    // source.
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, std::string("#version 300 es\n") + defines + kFragmentShader);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // A shader attached to a program is only marked for deletion here; GL frees it together with
    // the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::fprintf(stderr, "GL renderer: the shaders do not link: %s\n", log);
    }
    return program;
}

// A linked program and where its uniforms are.
struct Program {
    GLuint name = 0;
    GLint pixelsToClip = -1;
    GLint textureSize = -1;
    GLint threshold = -1;

    explicit Program(Variant variant) : name(link(variant)) {
        // A uniform that the variant does not use has location -1, and GL ignores values set
        // there.
        pixelsToClip = glGetUniformLocation(name, "uPixelsToClip");
        textureSize = glGetUniformLocation(name, "uTextureSize");
        threshold = glGetUniformLocation(name, "uThreshold");
        // glUniform1i() writes to the program in use, so this one has to be made current first.
        // The sampler stays on texture unit 0 from then on.
        glUseProgram(name);
        glUniform1i(glGetUniformLocation(name, "uTexture"), 0);
    }
    ~Program() { glDeleteProgram(name); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
};

// Blending adds the source colour unscaled, so colours must carry their alpha already: red 255 at
// alpha 128 becomes about 128.
void premultipliedBytes(const Color4B& color, uint8_t (&bytes)[4]) {
    const Color4B p = PackedColor::unpack(PackedColor::premultiply(color));
    bytes[0] = p.r;
    bytes[1] = p.g;
    bytes[2] = p.b;
    bytes[3] = p.a;
}

// Goes round the rectangle from its minimum corner. The quad indices 0-1-2 and 0-2-3 and the texel
// order in drawGlyphs() depend on this order.
void corners(const Rect& r, Vec2 (&out)[4]) {
    out[0] = {r.getMinX(), r.getMinY()};
    out[1] = {r.getMaxX(), r.getMinY()};
    out[2] = {r.getMaxX(), r.getMaxY()};
    out[3] = {r.getMinX(), r.getMaxY()};
}

} // namespace

// ---- the GPU side ----

struct GlRenderer::Gpu {
    Program drawing{Variant::Clamped};
    Program drawingWhole{Variant::Whole};
    Program masking{Variant::Threshold};
    // Compared by address in use(). Null means the program in use is unknown, so the next use()
    // sets it.
    const Program* current = nullptr;
    // What the clip state asks for: drawing (or drawingWhole, batch by batch), or masking.
    const Program* mode = &drawing;
    float threshold = 1;
    Size pixelsToClip; // the frame's, for whichever program is used
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    // Quads always join their corners alike, so their indices are made and uploaded once.
    GLuint quadIndexBuffer = 0;
    size_t quadIndexCount = 0;
    GLuint white = 0;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint stencil = 0;
    int framebufferWidth = 0;
    int framebufferHeight = 0;

    // The programs are linked by the member initialisers before this body runs, so the GL context
    // must be current when a Gpu is made. The renderbuffers get their storage in fitFramebuffer().
    Gpu() {
        makeBuffers();
        makeWhite();
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &colour);
        glGenRenderbuffers(1, &stencil);
    }
    ~Gpu() {
        glDeleteRenderbuffers(1, &stencil);
        glDeleteRenderbuffers(1, &colour);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &white);
        glDeleteBuffers(1, &quadIndexBuffer);
        glDeleteBuffers(1, &indexBuffer);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteVertexArrays(1, &vertexArray);
    }
    Gpu(const Gpu&) = delete;
    Gpu& operator=(const Gpu&) = delete;

    void makeBuffers() {
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        glGenBuffers(1, &quadIndexBuffer);
        // The attribute pointers record the buffer bound here, and the vertex array remembers
        // them, so a frame needs to bind no more than the vertex array to get the layout back.
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
        // Colour bytes are normalised, 255 arriving as 1.0. The region below is not: texel 17
        // arrives as 17.0, and the shader divides it by the texture size.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, colour)));
        glVertexAttribPointer(3, 4, GL_UNSIGNED_SHORT, GL_FALSE, stride, at(offsetof(Vertex, x0)));
        for (GLuint i = 0; i < 4; ++i)
            glEnableVertexAttribArray(i);
    }

    // Solid shapes sample one white texel, so they batch like pictures.
    void makeWhite() {
        const uint32_t texel = 0xffffffffu;
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &texel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }

    void use(const Program& program) {
        if (current == &program)
            return;
        current = &program;
        glUseProgram(program.name);
    }

    // Binds indices for at least `quads` quads.
    void bindQuadIndices(size_t quads) {
        // The buffer is bound even when it is large enough, since a batch with polygons leaves
        // indexBuffer bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer);
        if (quads * 6 <= quadIndexCount)
            return;
        // Makes twice the room asked for, so slowly growing batches do not rebuild it each time:
        // 10 quads give 1024 * 6 * 2 = 12288 indices, enough for 2048 quads.
        const size_t count = std::max<size_t>(quads, 1024) * 6 * 2;
        std::vector<uint32_t> indices(count);
        for (size_t i = 0; i < count / 6; ++i) {
            const auto first = static_cast<uint32_t>(i * 4);
            const uint32_t quad[6] = {first, first + 1, first + 2, first, first + 2, first + 3};
            std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(i * 6));
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        quadIndexCount = count;
    }

    void fitFramebuffer(int width, int height) {
        // New storage loses the picture, so it is made only when the size changes. setCanvas()
        // just records a size; until the next renderScene() the two can differ, which picture()
        // and presentInto() check for.
        if (width == framebufferWidth && height == framebufferHeight)
            return;
        framebufferWidth = width;
        framebufferHeight = height;
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, stencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
    }
};

GlRenderer::GlRenderer() : _gpu(std::make_unique<Gpu>()) {}

GlRenderer::~GlRenderer() = default;

// ---- canvas ----

void GlRenderer::setCanvas(int pixelsWide, int pixelsHigh, float viewScale) {
    _width = std::max(0, pixelsWide);
    _height = std::max(0, pixelsHigh);
    _viewScale = viewScale;
    _readBackCurrent = false;
}

const PixelCanvas& GlRenderer::picture() const {
    // Reading back makes the CPU wait for the GPU, so the pixels are fetched once after a frame
    // and kept until the next frame or setCanvas().
    if (_readBackCurrent)
        return _readBack;
    if (_readBack.width() != _width || _readBack.height() != _height)
        _readBack.resize(_width, _height);
    if (_width > 0 && _height > 0 && _gpu->framebufferWidth == _width && _gpu->framebufferHeight == _height) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _gpu->framebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // GL reads from the framebuffer's bottom row up, and toPixels() together with the vertex
        // shader puts the picture's top row there, so the rows arrive top first without a flip.
        glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, _readBack.row(0));
    }
    _readBackCurrent = true;
    return _readBack;
}

AffineTransform GlRenderer::toPixels(const AffineTransform& world) const {
    // Turns y up into y down: with a height of 960 and a view scale of 2, the design point (10,
    // 20) lands on pixel (20, 920).
    const AffineTransform view{_viewScale, 0, 0, -_viewScale, 0, static_cast<float>(_height)};
    return view.concat(world);
}

// ---- frames ----

void GlRenderer::renderScene(Node& root) {
    // Comes before the early return, so an empty canvas does not keep showing an older picture.
    _readBackCurrent = false;
    if (_width == 0 || _height == 0)
        return;
    _textures.beginFrame();
    _gpu->fitFramebuffer(_width, _height);
    glBindFramebuffer(GL_FRAMEBUFFER, _gpu->framebuffer);
    glViewport(0, 0, _width, _height);
    // The state the drawing depends on is set anew for the frame, whatever the context was left
    // with.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // For premultiplied colours: half-transparent red (128, 0, 0, 128) over white gives about
    // (255, 127, 127).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // glClear() obeys the colour mask, and a stencil being built switches it off, so it has to be
    // on again before the clear.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(_clearColor.r / 255.0f, _clearColor.g / 255.0f, _clearColor.b / 255.0f, 1);
    glClearStencil(0);
    // Each clip clears its own stencil bit before it builds its mask, so the stencil is left
    // as the last frame left it.
    glClear(GL_COLOR_BUFFER_BIT);
    // The shader computes position * this - 1, so at a width of 640 pixel 0 maps to -1 and pixel
    // 640 to 1.
    _gpu->pixelsToClip = {2.0f / static_cast<float>(_width), 2.0f / static_cast<float>(_height)};
    // Forces a glUseProgram() for the first batch, as the program may have changed outside use().
    _gpu->current = nullptr;
    _gpu->mode = &_gpu->drawing;
    glBindVertexArray(_gpu->vertexArray);
    // Stays bound for the whole frame; flush() uploads its vertices without binding the buffer
    // again.
    glBindBuffer(GL_ARRAY_BUFFER, _gpu->vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _gpu->indexBuffer);
    glActiveTexture(GL_TEXTURE0);
    _batchTexture = 0;
    _batchClamped = false;
    _batchHasPolygons = false;
    _clips.clear();
    applyClipState();
    RenderVisitor(*this).visit(root);
    // Draws the last batch, which no later change of texture or clip would send off.
    flush();
}

void GlRenderer::present(int width, int height) { presentInto(0, 0, width, height, width, height); }

void GlRenderer::presentInto(int x, int y, int width, int height, int windowWidth, int windowHeight) {
    // Without a frame drawn at the present canvas size there is nothing to copy, and the window is
    // left as it is.
    if (_gpu->framebufferWidth != _width || _gpu->framebufferHeight != _height || _width == 0 || _height == 0)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _gpu->framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The picture does not fill the window, so everything is cleared to black first and what it
    // leaves uncovered becomes the bars.
    if (width != windowWidth || height != windowHeight) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    const bool sameSize = width == _width && height == _height;
    // Rows are kept top first; the window's framebuffer has its first row at the bottom.
    const int bottom = windowHeight - y - height;
    // The target's vertical edges are swapped to turn the picture over. In a window 1000 high with
    // y 20 and height 960, `bottom` is 20 and the picture's top edge goes to 980.
    glBlitFramebuffer(0, 0, _width, _height, x, bottom + height, x + width, bottom, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, _gpu->framebuffer);
}

// ---- batches ----

void GlRenderer::useTexture(unsigned name, int width, int height) {
    if (name == _batchTexture)
        return;
    // Must precede the assignments, since flush() draws the waiting vertices with the old texture
    // and its size.
    flush();
    _batchTexture = name;
    _batchTextureSize = {static_cast<float>(width), static_cast<float>(height)};
}

void GlRenderer::addQuad(const Vec2 (&pixels)[4], const Vec2 (&texels)[4], const uint8_t (&colour)[4],
                         const Rect& region) {
    // Regions are whole texels.
    const auto x0 = static_cast<uint16_t>(region.getMinX());
    const auto y0 = static_cast<uint16_t>(region.getMinY());
    const auto x1 = static_cast<uint16_t>(region.getMaxX());
    const auto y1 = static_cast<uint16_t>(region.getMaxY());
    // One quad showing part of its texture makes the whole batch use the clamping program: in a 64
    // x 64 texture the region 0 to 32 does, 0 to 64 does not. The comparison needs useTexture() to
    // have been called for this quad's texture.
    _batchClamped =
        _batchClamped || x0 != 0 || y0 != 0 || x1 != _batchTextureSize.width || y1 != _batchTextureSize.height;
    const auto first = static_cast<uint32_t>(_vertices.size());
    for (int i = 0; i < 4; ++i) {
        _vertices.push_back({pixels[i].x,
                             pixels[i].y,
                             texels[i].x,
                             texels[i].y,
                             {colour[0], colour[1], colour[2], colour[3]},
                             x0,
                             y0,
                             x1,
                             y1});
    }
    // A batch of quads alone writes no indices; flush() uses the shared quad indices for it.
    if (_batchHasPolygons)
        _indices.insert(_indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void GlRenderer::addTriangles(const std::vector<Vec2>& points, const std::vector<uint32_t>& triangles,
                              const uint8_t (&colour)[4]) {
    if (!_batchHasPolygons) {
        // The quads so far get their indices written out, as every draw after them will.
        _batchHasPolygons = true;
        // Up to here the batch holds quads only, so its vertices come in groups of four.
        for (uint32_t first = 0; first < _vertices.size(); first += 4)
            _indices.insert(_indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    const auto first = static_cast<uint32_t>(_vertices.size());
    // Samples the centre of the white texel, so the caller must have selected that texture. The
    // region covers it whole and asks for no clamping.
    for (const Vec2& p : points)
        _vertices.push_back({p.x, p.y, 0.5f, 0.5f, {colour[0], colour[1], colour[2], colour[3]}, 0, 0, 1, 1});
    // Triangle indices count from the polygon's own first point: with 8 vertices already waiting,
    // index 2 becomes 10.
    for (uint32_t index : triangles)
        _indices.push_back(first + index);
}

void GlRenderer::flush() {
    if (_vertices.empty())
        return;
    // The mode is read here, not when the shapes were added, which is why clip changes flush
    // first. The unclamped program replaces plain drawing only; masking keeps its own program.
    const Program& program = _gpu->mode == &_gpu->drawing && !_batchClamped ? _gpu->drawingWhole : *_gpu->mode;
    _gpu->use(program);
    glUniform2f(program.pixelsToClip, _gpu->pixelsToClip.width, _gpu->pixelsToClip.height);
    glUniform2f(program.textureSize, _batchTextureSize.width, _batchTextureSize.height);
    if (&program == &_gpu->masking)
        glUniform1f(program.threshold, _gpu->threshold);
    // Bound here and not in useTexture(), because uploading a glyph in the meantime binds another
    // texture.
    glBindTexture(GL_TEXTURE_2D, _batchTexture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    // Four vertices make two triangles: 12 vertices give 3 quads and 18 indices.
    size_t count = _vertices.size() / 4 * 6;
    if (_batchHasPolygons) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _gpu->indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(uint32_t)),
                     _indices.data(), GL_STREAM_DRAW);
        count = _indices.size();
    } else {
        _gpu->bindQuadIndices(_vertices.size() / 4);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, nullptr);
    _vertices.clear();
    _indices.clear();
    _batchClamped = false;
    _batchHasPolygons = false;
}

// ---- drawing ----

bool GlRenderer::showsSolid(uint8_t alpha) const {
    // Outside a stencil an invisible colour is skipped. While a stencil is built, a threshold of 1
    // or more lets even alpha 0 leave a mark; at 0.5, alpha 127 (0.498) leaves none and 128
    // (0.502) does.
    if (_clips.empty() || !_clips.back().buildingStencil)
        return alpha > 0;
    const float threshold = _clips.back().alphaThreshold;
    return threshold >= 1 || static_cast<float>(alpha) / 255.0f > threshold;
}

bool GlRenderer::drawsNowhere() const {
    // A clip beyond the eighth has no stencil bit. Its mask shapes must be dropped, or they would
    // be drawn as content or into the mask of an outer clip.
    return _width == 0 || _height == 0 || (!_clips.empty() && _clips.back().ignored && _clips.back().buildingStencil);
}

void GlRenderer::fillRect(const AffineTransform& world, const Rect& local, const Color4B& color) {
    const AffineTransform pixelMap = toPixels(world);
    if (drawsNowhere() || !isDrawable(pixelMap) || !isDrawable(local) || !showsSolid(color.a))
        return;
    Vec2 pixels[4];
    corners(local, pixels);
    for (Vec2& p : pixels)
        p = pixelMap.apply(p);
    const Vec2 texels[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
    uint8_t colour[4];
    premultipliedBytes(color, colour);
    useTexture(_gpu->white, 1, 1);
    addQuad(pixels, texels, colour, {0, 0, 1, 1});
}

void GlRenderer::fillPolygon(const AffineTransform& world, const std::vector<Vec2>& local, const Color4B& color) {
    const AffineTransform pixelMap = toPixels(world);
    if (drawsNowhere() || local.size() < 3 || !isDrawable(pixelMap) || !showsSolid(color.a))
        return;
    std::vector<Vec2> points;
    points.reserve(local.size());
    for (const Vec2& p : local) {
        const Vec2 q = pixelMap.apply(p);
        // One point that is not finite drops the whole polygon before it reaches the triangulator.
        if (!std::isfinite(q.x) || !std::isfinite(q.y))
            return;
        points.push_back(q);
    }
    std::vector<uint32_t> triangles;
    PolygonTriangulator::triangulate(points, triangles);
    uint8_t colour[4];
    premultipliedBytes(color, colour);
    useTexture(_gpu->white, 1, 1);
    addTriangles(points, triangles, colour);
}

bool GlRenderer::buildingStencil() const { return !_clips.empty() && _clips.back().buildingStencil; }

void GlRenderer::drawTexture(Texture2D& texture, const Rect& source, bool rotated, const AffineTransform& world,
                             const Rect& destination, const Color4B& tint, bool flipX, bool flipY) {
    // A fully transparent tint can be skipped in normal drawing, but while a stencil is built it
    // may still leave a mark.
    if (drawsNowhere() || (!buildingStencil() && tint.a == 0))
        return;
    const AffineTransform pixelMap = toPixels(world);
    if (!isDrawable(pixelMap) || !isDrawable(source) || !isDrawable(destination))
        return;
    const GlTextureCache::Entry* entry = _textures.textureFor(texture);
    if (!entry)
        return;
    const Rect region = PictureGeometry::regionInTexture(source, rotated);
    // The region is widened to whole texels and cut to the texture: 10.25 to 19.5 becomes 10 to
    // 20. addQuad() relies on this when it stores the edges as integers.
    const float x0 = std::max(0.0f, std::floor(region.getMinX()));
    const float y0 = std::max(0.0f, std::floor(region.getMinY()));
    const float x1 = std::min(static_cast<float>(entry->width), std::ceil(region.getMaxX()));
    const float y1 = std::min(static_cast<float>(entry->height), std::ceil(region.getMaxY()));
    if (x1 <= x0 || y1 <= y0)
        return;
    const AffineTransform toTexture = PictureGeometry::nodeToTexture(destination, source, rotated, flipX, flipY);
    if (!PictureGeometry::isFinite(toTexture))
        return;
    Vec2 pixels[4];
    Vec2 texels[4];
    corners(destination, pixels);
    for (int i = 0; i < 4; ++i) {
        // pixels[i] still holds the corner in the node's space here; the next line overwrites it,
        // so the texel has to be worked out first.
        texels[i] = toTexture.apply(pixels[i]);
        pixels[i] = pixelMap.apply(pixels[i]);
    }
    uint8_t colour[4];
    premultipliedBytes(tint, colour);
    useTexture(entry->name, entry->width, entry->height);
    addQuad(pixels, texels, colour, {x0, y0, x1 - x0, y1 - y0});
}

const GlGlyphAtlas::Glyph* GlRenderer::glyphFor(const FontFace& face, char32_t code) {
    if (const GlGlyphAtlas::Glyph* glyph = _glyphs.glyphFor(face, code))
        return glyph;
    // The pages are full: what is batched still reads them as they are, then they fill anew.
    flush();
    _glyphs.clear();
    // The clear made earlier Glyph pointers invalid, so callers must be done with one glyph before
    // they ask for the next.
    return _glyphs.glyphFor(face, code);
}

bool GlRenderer::drawGlyphs(const FontFace& face, const std::vector<PlacedGlyph>& glyphs, const AffineTransform& world,
                            const Rect& picture, const Color4B& tint) {
    // False tells the caller to draw the text another way. True means it was dealt with, even if
    // nothing of it is visible.
    if (!_glyphs.holdsGlyphsOf(face))
        return false;
    if (drawsNowhere() || (!buildingStencil() && tint.a == 0))
        return true;
    const AffineTransform pixelMap = toPixels(world);
    if (!isDrawable(pixelMap) || !isDrawable(picture))
        return true;
    uint8_t colour[4];
    premultipliedBytes(tint, colour);
    constexpr int kBorder = GlGlyphAtlas::kBorder;
    const auto pictureWidth = static_cast<int>(picture.size.width);
    const auto pictureHeight = static_cast<int>(picture.size.height);
    for (const PlacedGlyph& placed : glyphs) {
        const GlGlyphAtlas::Glyph* glyph = glyphFor(face, placed.code);
        // Glyphs without ink, or too large for a page, have texture 0.
        if (!glyph || glyph->texture == 0)
            continue;
        // The glyph with its border, in pixels of the picture, cut to the picture.
        const int x0 = std::max(placed.x - kBorder, 0);
        const int y0 = std::max(placed.y - kBorder, 0);
        const int x1 = std::min(placed.x + glyph->width + kBorder, pictureWidth);
        const int y1 = std::min(placed.y + glyph->height + kBorder, pictureHeight);
        if (x1 <= x0 || y1 <= y0)
            continue;
        // Cutting the box moves the texel start along. For a glyph at x 101 in the page, placed.x
        // 5 gives x0 4 and texel 100, the border; placed.x 0 gives x0 0 and texel 101, the border
        // cut off.
        const auto texelX = static_cast<float>(glyph->x + x0 - placed.x);
        const auto texelY = static_cast<float>(glyph->y + y0 - placed.y);
        const auto width = static_cast<float>(x1 - x0);
        const auto height = static_cast<float>(y1 - y0);
        // The picture's rows go down from its top edge.
        const Rect box{picture.getMinX() + static_cast<float>(x0), picture.getMaxY() - static_cast<float>(y1), width,
                       height};
        Vec2 pixels[4];
        corners(box, pixels);
        for (Vec2& p : pixels)
            p = pixelMap.apply(p);
        // corners() starts at the box's lower edge, which shows the glyph's last row, so the
        // larger texel y comes first.
        const Vec2 texels[4] = {
            {texelX, texelY + height}, {texelX + width, texelY + height}, {texelX + width, texelY}, {texelX, texelY}};
        useTexture(glyph->texture, _glyphs.pageSize(), _glyphs.pageSize());
        // The region is just this glyph's box, so sampling cannot reach its neighbours in the
        // page.
        addQuad(pixels, texels, colour, {texelX, texelY, width, height});
    }
    return true;
}

// ---- clipping ----

// A clip that is building its mask writes its own bit wherever something is drawn; a clip
// showing its content lets drawing through where its bit is set, and the bits of the clips
// around it up to the first one still building a mask, as the software renderer combines them.
void GlRenderer::applyClipState() {
    // Ignored clips are opened only when eight are open already, so they lie on top; the innermost
    // clip with a bit of its own decides the state.
    const auto top = std::find_if(_clips.rbegin(), _clips.rend(), [](const Clip& c) { return !c.ignored; });
    _gpu->mode = &_gpu->drawing;
    if (top == _clips.rend()) {
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    // The clip's index in _clips is also its bit: with three clips and none ignored, the innermost
    // has level 2.
    const auto level = static_cast<size_t>(_clips.rend() - top - 1);
    if (top->buildingStencil) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        // The reference has all bits set and the write mask picks this clip's one. The enclosing
        // clips are not tested here; their bits are combined when the content is drawn.
        glStencilFunc(GL_ALWAYS, 0xff, 0);
        glStencilMask(1u << level);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        // At a threshold of 1 or more the plain program is used, so transparent texels mark the
        // mask too.
        if (top->alphaThreshold < 1) {
            _gpu->mode = &_gpu->masking;
            _gpu->threshold = top->alphaThreshold;
        }
        return;
    }
    GLuint mask = 0;
    // If clip 0 is still building and clips 1 and 2 show content, this gives binary 110. Clip 0's
    // bit is left out, as its mask is unfinished.
    for (size_t k = level + 1; k-- > 0 && !_clips[k].buildingStencil;)
        mask |= 1u << k;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(mask), mask);
    // Content must not change the bits that later drawing is tested against.
    glStencilMask(0);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// Inverts one bit over the whole canvas, so what the mask left out shows and what it covered does
// not. Relies on the stencil test still being enabled from building the mask, and leaves the GL
// state changed for applyClipState() to set right.
void GlRenderer::flipStencilBit(unsigned bit) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 0, 0);
    glStencilMask(bit);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
    _gpu->mode = &_gpu->drawing;
    const auto w = static_cast<float>(_width);
    const auto h = static_cast<float>(_height);
    // Already in pixels, so toPixels() is not applied.
    const Vec2 pixels[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const Vec2 texels[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
    const uint8_t colour[4] = {255, 255, 255, 255};
    useTexture(_gpu->white, 1, 1);
    addQuad(pixels, texels, colour, {0, 0, 1, 1});
    // Has to be drawn now, before applyClipState() replaces the inverting stencil operation.
    flush();
}

void GlRenderer::beginClipStencil(bool inverted, float alphaThreshold) {
    // Shapes waiting in the batch belong to the clip state before this clip.
    flush();
    Clip clip;
    clip.inverted = inverted;
    clip.alphaThreshold = alphaThreshold;
    // The ninth open clip and those inside it get no bit. They are still pushed, so that the begin
    // and end calls stay paired.
    clip.ignored = _clips.size() >= kStencilBits;
    if (!clip.ignored && _width > 0 && _height > 0) {
        // glClear() obeys the stencil write mask, so only this clip's bit is wiped, which an
        // earlier clip at the same depth may have set. The bits of the enclosing clips remain.
        glStencilMask(1u << _clips.size());
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    _clips.push_back(clip);
    applyClipState();
}

void GlRenderer::beginClipContent() {
    if (_clips.empty() || !_clips.back().buildingStencil)
        return;
    // The last mask shapes must be drawn while the state still writes to the stencil, and before
    // the bit is inverted.
    flush();
    Clip& clip = _clips.back();
    clip.buildingStencil = false;
    if (clip.inverted && !clip.ignored && _width > 0 && _height > 0)
        flipStencilBit(1u << (_clips.size() - 1));
    applyClipState();
}

void GlRenderer::endClip() {
    if (_clips.empty())
        return;
    flush();
    // The clip's bit may stay set in the stencil; it is no longer tested, and the next clip at
    // this depth clears it.
    _clips.pop_back();
    applyClipState();
}

} // namespace engine
