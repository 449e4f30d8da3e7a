// xcut - an X server that goes away at a chosen moment: relays X
// connections to a real server and drops them all, and stops listening,
// once its clients have sent a given number of bytes in all.
// Usage: xcut DISPLAY BYTES. DISPLAY is the number of a display that
// listens on TCP on 127.0.0.1; xcut listens on 127.0.0.1 too, prints the
// display number its clients use (DISPLAY=127.0.0.1:N) and ends when it
// has cut.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

enum { MostConnections = 16 };

struct Link {
    int Client;
    int Server;
};

static int Listen(int* port)
{
    int         fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // any free port
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, (sockaddr*)&address, sizeof address) != 0 || listen(fd, MostConnections) != 0 ||
        getsockname(fd, (sockaddr*)&address, &length) != 0)
        return -1;
    *port = ntohs(address.sin_port);
    return fd;
}

static int ConnectTo(int port)
{
    int         fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons((uint16_t)port);
    if (fd < 0 || connect(fd, (sockaddr*)&address, sizeof address) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    return fd;
}

// Copies up to most bytes that wait on from to to; the bytes copied, or -1
// when from has closed or either end failed.
static long Relay(int from, int to, long most)
{
    char    buffer[65536];
    long    want = most < (long)sizeof buffer ? most : (long)sizeof buffer;
    ssize_t n = read(from, buffer, (size_t)want);
    if (n <= 0) return -1;
    for (ssize_t done = 0; done < n;) {
        ssize_t w = write(to, buffer + done, (size_t)(n - done));
        if (w <= 0) return -1;
        done += w;
    }
    return (long)n;
}

int main(int argc, char** argv)
{
    char* end = nullptr;
    long  display = argc == 3 ? std::strtol(argv[1], &end, 10) : -1;
    bool  goodDisplay = end && !*end && display >= 0 && display < 59535;
    long  cut = argc == 3 ? std::strtol(argv[2], &end, 10) : -1;
    if (argc != 3 || !goodDisplay || !end || *end || cut < 0) {
        std::fprintf(stderr, "usage: xcut DISPLAY BYTES (a display number, a count of bytes)\n");
        return 2;
    }
    int port = 0;
    int listener = Listen(&port);
    if (listener < 0 || port < 6000) {
        std::fprintf(stderr, "xcut: cannot listen on a port of 127.0.0.1 above 6000\n");
        return 1;
    }
    std::printf("%d\n", port - 6000);
    std::fflush(stdout);

    std::vector<Link> links;
    long              sent = 0;  // bytes the clients have sent
    while (sent < cut) {
        std::vector<pollfd> watched = {{listener, POLLIN, 0}};
        for (const Link& link : links) {
            watched.push_back({link.Client, POLLIN, 0});
            watched.push_back({link.Server, POLLIN, 0});
        }
        if (poll(watched.data(), watched.size(), -1) < 0) return 1;
        if (watched[0].revents & POLLIN) {
            int client = accept(listener, nullptr, nullptr);
            int server = client >= 0 ? ConnectTo(6000 + (int)display) : -1;
            if (server >= 0) links.push_back({client, server});
            else if (client >= 0) close(client);
        }
        size_t watchedLinks = (watched.size() - 1) / 2;  // not one accepted just now
        for (size_t i = 0; i < watchedLinks; ++i) {
            const pollfd& fromClient = watched[1 + 2 * i];
            const pollfd& fromServer = watched[2 + 2 * i];
            long          n = 0;
            if (fromClient.revents) n = Relay(links[i].Client, links[i].Server, cut - sent);
            if (n > 0) sent += n;
            if (n >= 0 && fromServer.revents) n = Relay(links[i].Server, links[i].Client, 1L << 30);
            if (n < 0) {  // one end closed: the connection ends, as the server would end it
                close(links[i].Client);
                close(links[i].Server);
                links[i].Client = links[i].Server = -1;
            }
        }
        std::vector<Link> open;
        for (const Link& link : links)
            if (link.Client >= 0) open.push_back(link);
        links = open;
    }
    for (const Link& link : links) {
        close(link.Client);
        close(link.Server);
    }
    close(listener);
    return 0;
}
