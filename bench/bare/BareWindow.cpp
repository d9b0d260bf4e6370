// The floor of the windowed game, a plain loop outside the engine: an SDL window with the game's GL context
// (3.3 core, no multisampling unless SAMPLES asks for it), one lit layer over the whole view drawn after the
// clear, the swap, held at 60 fps by sleeping. Prints the busy milliseconds per frame (the frame without the
// sleep) at exit, as the game's --stats does.
// Usage: flickball_bare_window [FRAMES] [WxH] [SAMPLES]
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A quad over the whole view at mid depth, lit per pixel by a light from the upper left as the game's
// surfaces are.
const char* const kVertex = R"(#version 330 core
out vec2 vAt;
void main() {
    vAt = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0 - 1.0;
    gl_Position = vec4(vAt, 0.5, 1.0);
}
)";
const char* const kFragment = R"(#version 330 core
in vec2 vAt;
out vec4 fragColor;
void main() {
    vec3 normal = normalize(vec3(vAt * 0.3, -1.0));
    vec3 towardsLight = normalize(vec3(-0.4, 0.6, -0.7));
    float light = 0.35 + 0.65 * max(dot(normal, towardsLight), 0.0);
    fragColor = vec4(vec3(0.5, 0.6, 0.7) * light, 1.0);
}
)";

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    int width = 480;
    int height = 800;
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "flickball_bare_window: size must be WxH\n");
        return 2;
    }
    int samples = argc > 3 ? std::atoi(argv[3]) : 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "flickball_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "flickball_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(1);
    GLuint program = glCreateProgram();
    GLuint vertex = Compile(GL_VERTEX_SHADER, kVertex);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragment);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLuint array = 0;
    glGenVertexArrays(1, &array);

    Uint64 hz = SDL_GetPerformanceFrequency();
    Uint64 period = hz / 60;
    Uint64 planned = SDL_GetPerformanceCounter();
    Uint64 busy = 0;
    for (int i = 0; i < frames; ++i) {
        Uint64 start = SDL_GetPerformanceCounter();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        glViewport(0, 0, width, height);
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glUseProgram(program);
        glBindVertexArray(array);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        SDL_GL_SwapWindow(window);
        Uint64 now = SDL_GetPerformanceCounter();
        busy += now - start;
        planned += period;
        if (now < planned) SDL_Delay(static_cast<Uint32>((planned - now) * 1000 / hz));
    }
    std::printf("frames %d\nbusy ms per frame %.3f\n", frames,
                frames > 0 ? 1000.0 * static_cast<double>(busy) / static_cast<double>(hz) / frames : 0.0);
    glDeleteVertexArrays(1, &array);
    glDeleteProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
