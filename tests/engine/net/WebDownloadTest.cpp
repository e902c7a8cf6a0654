/*
 * Runs downloads against temporary files and servers inside the test process, so no outside
 * network is needed. Each download starts on its own, and a test either waits for it with a time
 * limit or polls it, then reads its error, status, progress and content. The servers are made
 * slow, failing or stuck on purpose to reach progress, error, cancel and timeout behaviour. One
 * test also lets a routine wait for a download and shows that the routine goes on only when the
 * world steps.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/net/WebDownload.h"
#include "engine/routines/Routine.h"
#include "support/HeadlessFixture.h"
#include "support/HostileServer.h"
#include "support/LocalServer.h"

using engine::WebDownload;
using net_test::LocalServer;
using namespace std::chrono_literals;

namespace {

// The smallest PNG header our decoder reads: signature and IHDR of 3 x 2.
std::string PngHeader() {
  // These 33 bytes are the 8-byte signature, a 4-byte length of 13, the type, 13 bytes of data and
  // a 4-byte checksum. Width and height are big-endian, four bytes each.
  const unsigned char bytes[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0,    0,
                                 13,   'I', 'H', 'D', 'R',  0,    0,    0,    3,    0,    0,
                                 0,    2,   8,   6,   0,    0,    0,    0x11, 0x22, 0x33, 0x44};
  // The length is passed because the header holds zero bytes, at which a plain C string would end.
  return std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

// The process id in the name keeps test processes that run at the same time from overwriting each
// other's files. The caller removes the file.
std::string WriteTempFile(const std::string& name, const std::string& content) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("dino-net-" + std::to_string(::getpid()) + "-" + name);
  // The unnamed stream closes at the end of this statement, so the content is written out before a
  // download opens the path.
  std::ofstream(path, std::ios::binary) << content;
  return path.string();
}

TEST(WebDownload, ReadsALocalFileAsBytesAndPicture) {
  const std::string path = WriteTempFile("piece.png", PngHeader());
  const auto download = WebDownload::Start("file://" + path);
  ASSERT_TRUE(download->Wait(5s));
  EXPECT_EQ(download->Error(), "");
  EXPECT_EQ(download->Progress(), 1.f);
  // PngHeader() contains zero bytes, so this also shows that Text() does not stop at the first
  // one.
  EXPECT_EQ(download->Text(), PngHeader());
  const auto picture = download->Picture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 2);
  EXPECT_FALSE(picture->isSvg);
  EXPECT_EQ(download->Picture(), picture);  // made once
  std::filesystem::remove(path);
}

TEST(WebDownload, HttpProgressRisesToOne) {
  constexpr size_t kChunk = 64 * 1024;
  constexpr size_t kChunks = 16;
  // The body is 16 chunks of 64 KiB with a 20 ms pause before each, so the transfer lasts at least
  // 320 ms and the 2 ms polling below gets many chances to see it half done.
  LocalServer server([](httplib::Server& s) {
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(kChunk * kChunks, "application/octet-stream",
                               [](size_t offset, size_t, httplib::DataSink& sink) {
                                 std::this_thread::sleep_for(20ms);
                                 // The letter follows from the offset: the first chunk is all 'a'
                                 // and the sixteenth, at offset 15 * 64 KiB, is all 'p'. The check
                                 // on the last byte relies on this.
                                 const std::string chunk(kChunk,
                                                         static_cast<char>('a' + offset / kChunk));
                                 sink.write(chunk.data(), chunk.size());
                                 return true;
                               });
    });
  });
  const auto download = WebDownload::Start(server.Url("/big"));
  std::vector<float> seen;
  while (!download->IsDone()) {
    seen.push_back(download->Progress());
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(download->Error(), "");
  EXPECT_EQ(download->Status(), 200);
  EXPECT_EQ(download->Progress(), 1.f);
  EXPECT_EQ(download->Bytes().size(), kChunk * kChunks);
  EXPECT_EQ(download->Bytes().back(), 'a' + kChunks - 1);
  // Equal neighbours count as sorted, so polling the same value twice is fine; only a step
  // backwards fails.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // Without this check, progress that jumped straight from 0 to 1 would pass too.
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0.f && p < 1.f; }));
}

TEST(WebDownload, FailuresReportTheirErrorText) {
  LocalServer server([](httplib::Server& s) {
    s.Get("/gone", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such dinosaur", "text/plain");
    });
    // A web server must not be able to send the client on to a local file. The error has to name
    // the address that was asked for.
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
  });
  struct Case {
    std::string url;
    std::string inError;
  };
  // Each case pairs an address with a piece its error must contain. "onnect" leaves out the first
  // letter so that either case of it matches.
  const std::vector<Case> cases = {
      {server.Url("/gone"), "404"},
      {server.Url("/to-file"), "/to-file"},
      {"http://127.0.0.1:" + std::to_string(net_test::ClosedPort()) + "/x", "onnect"},
      {"file:///nonexistent/dino.png", "dino.png"},
      {"ftp://127.0.0.1/x", "not an http, https or file address"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const auto download = WebDownload::Start(c.url);
    ASSERT_TRUE(download->Wait(5s));
    EXPECT_NE(download->Error().find(c.inError), std::string::npos) << download->Error();
    // Progress reaches 1 on failure as well, so a progress bar that waits for 1 does not hang.
    EXPECT_EQ(download->Progress(), 1.f);
    EXPECT_EQ(download->Picture(), nullptr);
    // "root:" would appear in the text if the redirect to the password file had been followed.
    EXPECT_EQ(download->Text().find("root:"), std::string::npos);
  }
  // An HTTP error still keeps its status and the body the server sent, next to the error text.
  const auto gone = WebDownload::Start(server.Url("/gone"));
  ASSERT_TRUE(gone->Wait(5s));
  EXPECT_EQ(gone->Status(), 404);
  EXPECT_EQ(gone->Text(), "no such dinosaur");
}

TEST(WebDownload, CancelAndDestroyStopATransferInFlight) {
  // The handler needs the server that is still being constructed, so it goes through this pointer.
  // It is set before the first request is made, and the handler runs only on a request.
  LocalServer* self = nullptr;
  LocalServer server([&](httplib::Server& s) {
    s.Get("/stuck", [&](const httplib::Request&, httplib::Response& res) {
      self->Hold(20s);
      res.set_content("late", "text/plain");
    });
  });
  self = &server;
  const auto cancelled = WebDownload::Start(server.Url("/stuck"));
  while (!server.Holding()) std::this_thread::yield();
  // The loop above has seen the server holding the request, so this cancels a transfer in flight
  // and not one that has yet to start.
  cancelled->Cancel();
  ASSERT_TRUE(cancelled->Wait(5s));
  EXPECT_NE(cancelled->Error().find("cancelled"), std::string::npos);

  // Dropped while running, as at quit: the destructor cancels and joins.
  auto dropped = WebDownload::Start(server.Url("/stuck"));
  // Gives the second transfer time to get under way before it is dropped.
  std::this_thread::sleep_for(20ms);
  const auto before = std::chrono::steady_clock::now();
  dropped.reset();
  // The server holds a reply for up to 20 s, so finishing in under 5 s shows that the destructor
  // did not wait for the reply.
  EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
}

TEST(WebDownload, SoundNeedsTheAudioModulesDecoder) {
  const std::string path = WriteTempFile("roar.ogg", "OggS-not-really");
  const auto download = WebDownload::Start("file://" + path);
  ASSERT_TRUE(download->Wait(5s));
  // With no decoder set, Sound() gives null even though the bytes have arrived. The later call
  // asks the decoder all the same, so this null is not remembered.
  EXPECT_EQ(download->Sound(), nullptr);

  std::string decoded;
  // The decoder gets the raw bytes and the full address as the name. It returns an empty clip,
  // since only what it was handed matters here.
  WebDownload::SetSoundDecoder([&](const std::vector<uint8_t>& bytes, const std::string& name) {
    decoded = std::string(bytes.begin(), bytes.end()) + " from " + name;
    return std::shared_ptr<engine::AudioClip>();
  });
  download->Sound();
  // The decoder is shared by all downloads and this one refers to a local variable, so it must be
  // taken out before the test returns.
  WebDownload::SetSoundDecoder(nullptr);
  EXPECT_EQ(decoded, "OggS-not-really from file://" + path);
  std::filesystem::remove(path);
}

// A component whose routine stores the text of a finished download, or the error text if it
// failed.
class Fetcher : public engine::Component {
 public:
  std::shared_ptr<WebDownload> download;
  std::string result;
  engine::Routine Fetch() {
    // The routine is suspended here until the download is done; after that its error and text can
    // be read.
    co_await engine::WaitFor(download);
    result = download->Error().empty() ? download->Text() : download->Error();
  }
};

class WebDownloadInFrames : public testing_support::HeadlessTest {};

TEST_F(WebDownloadInFrames, ARoutineWaitsForIt) {
  const std::string path = WriteTempFile("note.txt", "stegosaurus");
  auto* fetcher = world.Create("fetcher")->AddComponent<Fetcher>();
  fetcher->download = WebDownload::Start("file://" + path);
  fetcher->StartRoutine(fetcher->Fetch());
  ASSERT_TRUE(fetcher->download->Wait(5s));
  // The download is done, but nothing has resumed the routine yet: that happens inside
  // world.Step(), not on the thread that downloads.
  EXPECT_EQ(fetcher->result, "");
  world.Step();
  EXPECT_EQ(fetcher->result, "stegosaurus");
  std::filesystem::remove(path);
}

TEST(WebDownloadTimeout, TheAnnouncedSizeLengthensTheTotalTimeout) {
  net_test::HostileServer server;  // "/drip" announces 50 bytes and sends one per 300 ms
  engine::HttpRequest request;
  request.url = server.Url("/drip");
  // The limit grows by announced size over slowest rate: 500 ms + 50 bytes / 50 bytes per second =
  // 1500 ms. At 300 ms a byte the server needs about 15 s, so the limit is what ends the transfer.
  request.totalTimeout = 500ms;
  request.slowestBytesPerSecond = 50;  // 50 announced bytes: one second more
  const auto start = std::chrono::steady_clock::now();
  auto download = WebDownload::Start(request);
  ASSERT_TRUE(download->Wait(10s));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_NE(download->Error().find("not finished within 1500 ms"), std::string::npos)
      << download->Error();
  EXPECT_GE(took, 1500ms);
  // Leaves room for a slow machine and still ends well before the server would have sent
  // everything.
  EXPECT_LT(took, 4s);
}

}  // namespace
