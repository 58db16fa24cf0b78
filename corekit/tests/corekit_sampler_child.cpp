// A watched process for the sampler tests, copied under the watched file names:
//   [nobody] spin          keeps one processor busy
//   [nobody] hold <MiB>    keeps that much memory resident and sleeps
// Either runs until it is killed and says "ready" once it is set up. Started by root with
// "nobody" first, it runs as the user nobody.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "nobody") == 0) {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 3;
        --argc;
        ++argv;
    }
    if (argc == 2 && std::strcmp(argv[1], "spin") == 0) {
        std::puts("ready");
        std::fflush(stdout);
        volatile unsigned long counter = 0;
        for (;;)
            counter = counter + 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "hold") == 0) {
        const size_t bytes = size_t(std::atol(argv[2])) * 1024 * 1024;
        std::vector<char> memory(bytes);
        for (size_t i = 0; i < bytes; i += 4096)
            memory[i] = char(i); // touched, so it is resident
        std::puts("ready");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    return 2;
}
