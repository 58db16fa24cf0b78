// A stand-in for a program of a test installation: notes its arguments beside itself (one a line,
// in "<its path>.args", written whole at once) and runs until it is ended.
#include <cstdio>
#include <string>

#include <unistd.h>

int main(int argc, char **argv)
{
    char exe[4096];
    const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0)
        return 1;
    exe[length] = '\0';
    const std::string notes = std::string(exe) + ".args";
    const std::string part = notes + ".part";
    FILE *file = std::fopen(part.c_str(), "w");
    if (!file)
        return 1;
    for (int i = 1; i < argc; ++i) {
        std::fputs(argv[i], file);
        std::fputc('\n', file);
    }
    std::fclose(file);
    std::rename(part.c_str(), notes.c_str());
    for (;;)
        ::pause();
}
