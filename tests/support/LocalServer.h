#pragma once
// An HTTP server on 127.0.0.1 and a free port, serving on its own thread.
// It keeps connections alive, as real servers do, so clients reuse them.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/platform/native/CurlHandlePool.h"

namespace net_test {

class LocalServer {
 public:
  // Routes are set up before the server starts listening.
  explicit LocalServer(const std::function<void(httplib::Server&)>& routes) {
    server_.set_tcp_nodelay(true);
    // The library's default closes a connection after 5 requests; common web
    // servers allow 100 or more.
    server_.set_keep_alive_max_count(100);
    routes(server_);
    port_ = server_.bind_to_any_port("127.0.0.1");
    WidenBacklog(port_);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~LocalServer() {
    Release();
    // The server's stop waits out its kept-alive connections: close ours.
    engine::CurlHandlePool::Shared().Clear();
    server_.stop();
    thread_.join();
  }
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // For handlers that hold an answer back: waits until Release or the limit.
  void Hold(std::chrono::milliseconds limit) {
    held_ = true;
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, limit, [this] { return released_; });
  }
  bool Holding() const { return held_; }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    cv_.notify_all();
  }

 private:
  // The library listens with a backlog of 5. Tests that open a hundred
  // connections at once on a busy core then overflow it, and a handshake
  // whose last step the kernel dropped is retried with growing delays,
  // longer than the clients' stall time-out. Real servers listen deeper.
  static void WidenBacklog(int port) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      int fd = -1;
      try {
        fd = std::stoi(entry.path().filename().string());
      } catch (const std::exception&) {
        continue;
      }
      int listening = 0;
      socklen_t size = sizeof(listening);
      sockaddr_in addr{};
      socklen_t length = sizeof(addr);
      if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) == 0 && listening &&
          ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0 &&
          addr.sin_family == AF_INET && ntohs(addr.sin_port) == port)
        ::listen(fd, SOMAXCONN);
    }
  }

  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool released_ = false;
  std::atomic<bool> held_{false};
};

// A port with nothing listening: bound once, then closed again.
inline int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t length = sizeof(addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
    addr.sin_port = 0;
  ::close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace net_test
