// The game's program. The windowed front end is not built yet: for now it says so and exits.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("usage: pushers [--help]\n");
      return 0;
    }
  }
  std::printf("Pushers %s: the engine layer is built; the windowed game arrives with the front end.\n",
              PUSHERS_VERSION);
  return 0;
}
