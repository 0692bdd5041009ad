/*
 * Builds a tiny shader program and a unit square, and draws them as one coloured rectangle over a
 * cleared background. The constructor does all compiling, linking and uploading, and throws with
 * the driver's log if a shader step fails; Draw then only sets state, uniforms and issues one
 * call. Colours and rectangle are read at each Draw, so they can be changed between draws without
 * rebuilding anything.
 */
#include "tests/support/gl_smoke_scene.h"

#include <stdexcept>
#include <string>

namespace testsupport {
namespace {

using engine::GlApi;

// Maps the unit square to the rectangle, then from 0..1 to clip space -1..1. With rect (0.25,
// 0.25, 0.5, 0.5), corner (1, 1) goes to 0.75 and then to 0.5 on both axes.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 corner;
uniform vec4 rect;  // x, y, width, height as fractions of the viewport
void main() {
  vec2 position = rect.xy + corner * rect.zw;
  gl_Position = vec4(position * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
uniform vec4 color;
out vec4 fragment;
void main() { fragment = color; }
)";

// The same body on either context: only the first lines differ.
GLuint Compile(const GlApi& gl, GLenum stage, const char* body) {
  // The #version line must end before any other code; the line break comes from the body, whose
  // raw string starts with one. ES fragment shaders have no default float precision, so that is
  // declared as well.
  const std::string source = std::string(gl.es ? "#version 300 es\nprecision highp float;" : "#version 330 core") + body;
  const char* text = source.c_str();
  const GLuint shader = gl.CreateShader(stage);
  gl.ShaderSource(shader, 1, &text, nullptr);
  gl.CompileShader(shader);
  GLint ok = GL_FALSE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char log[1024] = {};
  gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
  gl.DeleteShader(shader);
  throw std::runtime_error(std::string("GlSmokeScene: shader did not compile: ") + log);
}

}  // namespace

GlSmokeScene::GlSmokeScene(const GlApi& gl) : gl_(gl) {
  const GLuint vertex = Compile(gl, GL_VERTEX_SHADER, kVertexShader);
  GLuint fragment = 0;
  // A constructor that throws gets no destructor call, so each failure path deletes what has been
  // made so far.
  try {
    fragment = Compile(gl, GL_FRAGMENT_SHADER, kFragmentShader);
  } catch (...) {
    gl.DeleteShader(vertex);
    throw;
  }
  program_ = gl.CreateProgram();
  gl.AttachShader(program_, vertex);
  gl.AttachShader(program_, fragment);
  gl.LinkProgram(program_);
  // Attached shaders are only marked here; GL frees them together with the program.
  gl.DeleteShader(vertex);
  gl.DeleteShader(fragment);
  GLint ok = GL_FALSE;
  gl.GetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[1024] = {};
    gl.GetProgramInfoLog(program_, sizeof log, nullptr, log);
    gl.DeleteProgram(program_);
    throw std::runtime_error(std::string("GlSmokeScene: shader program did not link: ") + log);
  }
  rectLocation_ = gl.GetUniformLocation(program_, "rect");
  colorLocation_ = gl.GetUniformLocation(program_, "color");

  // Order matters for the triangle strip: bottom-left, bottom-right, top-left, top-right.
  const float corners[] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
  gl.GenVertexArrays(1, &vertexArray_);
  gl.BindVertexArray(vertexArray_);
  gl.GenBuffers(1, &vertexBuffer_);
  gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  gl.BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  gl.EnableVertexAttribArray(0);
  // Two floats for each corner at attribute 0, matching the shader's layout. The null pointer
  // means offset 0 in the buffer bound above.
  gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  gl.BindVertexArray(0);
}

GlSmokeScene::~GlSmokeScene() {
  gl_.DeleteBuffers(1, &vertexBuffer_);
  gl_.DeleteVertexArrays(1, &vertexArray_);
  gl_.DeleteProgram(program_);
}

void GlSmokeScene::Draw(int drawableWidth, int drawableHeight) const {
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.Viewport(0, 0, drawableWidth, drawableHeight);
  // Resets state that earlier drawing may have left behind. Scissor test and colour mask would
  // also restrict the clear, so they are set before it. The former state is not restored.
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_BLEND);
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.Disable(GL_STENCIL_TEST);
  gl_.Disable(GL_CULL_FACE);
  gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_.ClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
  gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  gl_.UseProgram(program_);
  // Uniform calls act on the program in use, so they must follow UseProgram.
  gl_.Uniform4f(rectLocation_, quadRect.x, quadRect.y, quadRect.width, quadRect.height);
  gl_.Uniform4f(colorLocation_, quadColor.r, quadColor.g, quadColor.b, quadColor.a);
  gl_.BindVertexArray(vertexArray_);
  gl_.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  gl_.BindVertexArray(0);
  gl_.UseProgram(0);
}

}  // namespace testsupport
