#pragma once
// A server on 127.0.0.1 that misbehaves on purpose, one way per path:
//   /ok        200, a JSON object, right length /drip      200, 1 byte per 300 ms of 50
//   /endless   200, no length, 4 KiB per 10 ms  /stall     200 headers, then silence
//   /204 /304  bodiless answers                 /redirect  302 without a Location
//   /reset     the connection reset at once     /empty     closed without a word
//   /short     announces 100 bytes, sends 10    /long      a JSON object, then more than announced
//   /500       an error with a body
// Every connection is closed after one answer. Raw sockets, so that nothing
// smooths the misbehaviour over.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace net_test {

class HostileServer {
 public:
  HostileServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener_, 64) != 0)
      throw std::runtime_error("hostile server: no loopback port");
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
  }
  ~HostileServer() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    ::close(listener_);
    {
      std::lock_guard lock(mutex_);
      for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
    }
    for (auto& t : handlers_) t.join();
  }
  HostileServer(const HostileServer&) = delete;
  HostileServer& operator=(const HostileServer&) = delete;

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  void Accept() {
    for (;;) {
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) {
        if (stopping_) return;
        continue;
      }
      std::lock_guard lock(mutex_);
      open_.push_back(fd);
      handlers_.emplace_back([this, fd] { Serve(fd); });
    }
  }

  static bool Send(int fd, const std::string& s) {
    return ::send(fd, s.data(), s.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(s.size());
  }
  bool Wait(std::chrono::milliseconds ms) const {
    const auto end = std::chrono::steady_clock::now() + ms;
    while (std::chrono::steady_clock::now() < end) {
      if (stopping_) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !stopping_;
  }

  void Serve(int fd) {
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return Close(fd);
      request.append(buf, static_cast<size_t>(n));
    }
    const size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    const std::string close = "Connection: close\r\n";
    if (path == "/ok") {
      Send(fd,
           "HTTP/1.1 200 OK\r\nContent-Length: 19\r\n" + close + "\r\n{\"n\":1,\"s\":\"hello\"}");
    } else if (path == "/drip") {
      if (Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n" + close + "\r\n"))
        for (int i = 0; i < 50 && Wait(std::chrono::milliseconds(300)) && Send(fd, "x"); ++i) {
        }
    } else if (path == "/endless") {
      if (Send(fd, "HTTP/1.1 200 OK\r\n" + close + "\r\n"))
        while (Wait(std::chrono::milliseconds(10)) && Send(fd, std::string(4096, 'x'))) {
        }
    } else if (path == "/stall") {
      if (Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n" + close + "\r\n"))
        Wait(std::chrono::seconds(30));
    } else if (path == "/204") {
      Send(fd, "HTTP/1.1 204 No Content\r\n" + close + "\r\n");
    } else if (path == "/304") {
      Send(fd, "HTTP/1.1 304 Not Modified\r\n" + close + "\r\n");
    } else if (path == "/redirect") {
      Send(fd, "HTTP/1.1 302 Found\r\nContent-Length: 0\r\n" + close + "\r\n");
    } else if (path == "/reset") {
      const linger hard{1, 0};  // close sends a reset instead of a goodbye
      ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    } else if (path == "/short") {
      Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n" + close + "\r\n0123456789");
    } else if (path == "/long") {
      Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 18\r\n" + close +
                   "\r\n{\"n\":2,\"s\":\"long\"}GARBAGE");
    } else if (path == "/500") {
      Send(fd, "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n" + close + "\r\noops");
    }
    // "/empty" and anything else: closed without an answer.
    Close(fd);
  }

  void Close(int fd) {
    std::lock_guard lock(mutex_);
    std::erase(open_, fd);
    ::close(fd);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<int> open_;
  std::vector<std::thread> handlers_;
};

}  // namespace net_test
