// A local socket server run as the user nobody, for the daemon-client tests (started by root):
//   corekit_foreign_server <socket path>
// Says "ready" once it listens, takes one connection, and prints how many bytes it read
// before the client went away.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc != 2 || std::strlen(argv[1]) >= sizeof(sockaddr_un::sun_path))
        return 2;
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
        return 3;

    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, argv[1]);
    ::unlink(argv[1]);
    if (server < 0 || ::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
        || ::listen(server, 4) != 0)
        return 4;
    std::puts("ready");
    std::fflush(stdout);

    const int client = ::accept(server, nullptr, nullptr);
    if (client < 0)
        return 5;
    long total = 0;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(client, buffer, sizeof(buffer));
        if (n <= 0)
            break;
        total += long(n);
    }
    std::printf("%ld\n", total);
    ::unlink(argv[1]);
    return 0;
}
