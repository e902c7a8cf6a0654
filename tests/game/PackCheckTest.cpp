// A catalogue entry is refused before anything is fetched when its id could
// leave the data folder, its drawing index is taken or out of range, or its
// size or digest is not sane; a pack's bytes and the catalogue are refused
// before they are parsed unless their publisher's signature checks.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/net/Sha256.h"
#include "game/ContentTrust.h"
#include "game/PackCheck.h"
#include "support/TestPublisher.h"

namespace {

// An entry that passes as it stands: a free id, the lowest index allowed for a pack, and 64
// lower-case hex digits. It has no signature, as the entry check does not ask for one.
dino::ContentPack Good() {
  dino::ContentPack p;
  p.id = "sail-back";
  p.index = 7;
  p.size = 1000;
  p.sha256 = std::string(64, 'a');
  return p;
}

TEST(PackCheck, EntriesAreJudgedBeforeAnyDownload) {
  struct Case {
    const char* what;
    std::function<void(dino::ContentPack&)> spoil;
    const char* says;  // empty: accepted
  };
  // Each case spoils one field of the good entry, so the message can only come from that field.
  // Index 3 is both packaged and taken, and the message expected is the one about the range.
  const Case cases[] = {
      {"a good entry", [](dino::ContentPack&) {}, ""},
      {"an id with a path", [](dino::ContentPack& p) { p.id = "../escaped"; }, "id must be"},
      {"an id with a slash", [](dino::ContentPack& p) { p.id = "a/b"; }, "id must be"},
      {"an absolute id", [](dino::ContentPack& p) { p.id = "/tmp"; }, "id must be"},
      {"an empty id", [](dino::ContentPack& p) { p.id = ""; }, "id must be"},
      {"a capital id", [](dino::ContentPack& p) { p.id = "Sail"; }, "id must be"},
      {"an id in use", [](dino::ContentPack& p) { p.id = "club-tail"; }, "id is taken"},
      {"a packaged index", [](dino::ContentPack& p) { p.index = 3; }, "not in 7..99"},
      {"an index past 99", [](dino::ContentPack& p) { p.index = 100; }, "not in 7..99"},
      {"an index in use", [](dino::ContentPack& p) { p.index = 8; }, "is taken"},
      {"no size", [](dino::ContentPack& p) { p.size = 0; }, "size"},
      {"a huge size", [](dino::ContentPack& p) { p.size = int64_t{1} << 40; }, "size"},
      {"a short digest", [](dino::ContentPack& p) { p.sha256 = "abc"; }, "SHA-256 digest"},
      {"an MD5 digest", [](dino::ContentPack& p) { p.sha256 = "0123456789abcdef0123456789abcdef"; },
       "SHA-256 digest"},
      {"no digest", [](dino::ContentPack& p) { p.sha256.clear(); }, "SHA-256 digest"},
      {"a digest in capitals", [](dino::ContentPack& p) { p.sha256 = std::string(64, 'A'); },
       "SHA-256 digest"},
      // A server's pack must not pass for, or replace, a drawing made here.
      {"the id of a drawing made here", [](dino::ContentPack& p) { p.id = "picture-100-0"; },
       "drawings made here"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that no damage carries over to the next.
    dino::ContentPack p = Good();
    c.spoil(p);
    std::string error;
    try {
      // Indexes 1 to 6 and 8 are in use, which leaves 7 free for the good entry. "club-tail" is
      // the one id in use.
      dino::PackCheck::CheckEntry(p, {1, 2, 3, 4, 5, 6, 8}, {"club-tail"});
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    // An accepted entry needs its own comparison: searching for an empty text succeeds in any
    // message, so it would hide an error.
    if (*c.says == 0)
      EXPECT_EQ(error, "") << c.what;
    else
      EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

TEST(PackCheck, CatalogueNumbersAreReadWholeAndOutsideTextIsQuotedShort) {
  const std::string entry = R"("id": "sail-back", "updated_at": "2026-12-01T10:00:00.000Z",
                                "sha256": "0123456789abcdef0123456789abcdef")";
  // 2^32 + 9 would be drawing 9 once cut to 32 bits; 2^64 - 1 a size of -1.
  for (const std::string numbers :
       {R"("index": 4294967305, "size": 100)", R"("index": -4294967287, "size": 100)",
        R"("index": 7, "size": 18446744073709551615)"}) {
    // -4294967287 is 9 - 2^32, so it too would turn into 9 if cut to 32 bits. The parser has to
    // refuse such numbers itself, since a later range check would see only the cut value.
    const std::string text = R"({"packs": [{)" + entry + ", " + numbers + "}]}";
    EXPECT_THROW(dino::JsonUtils::FromJson<dino::ContentCatalogue>(text), dino::JsonError)
        << numbers;
  }
  dino::ContentPack p = Good();
  // The length of 6 keeps the zero byte, at which a plain C string would end. The x's add 100 MiB,
  // far more than a message should carry.
  p.id = std::string("ab\0cd\n", 6) + std::string(100 << 20, 'x');
  std::string error;
  try {
    dino::PackCheck::CheckEntry(p, {}, {});
  } catch (const std::runtime_error& e) {
    error = e.what();
  }
  // The id is quoted in part, with control bytes written as \x00 and \x0a, so a message stays on
  // one line and below 200 characters.
  EXPECT_LT(error.size(), 200u) << error.substr(0, 200);
  EXPECT_NE(error.find("pack 'ab\\x00cd\\x0a"), std::string::npos) << error;
}

TEST(PackCheck, BytesAreTrustedOnlyWithTheirPublishersSignatureOrWhenMadeHere) {
  const test_support::TestPublisher publisher, other;
  const std::string bytes = "{\"index\": 7}";
  dino::ContentPack p = Good();
  // Size and digest are taken from the bytes themselves, so in the cases below only the signature,
  // the key or a digest changed on purpose can fail.
  p.size = static_cast<int64_t>(bytes.size());
  p.sha256 = engine::Sha256::Hex(bytes);
  p.signature = publisher.Sign(bytes);
  const dino::PackCheck::Origin trusted{publisher.PublicKey(), false};
  struct Case {
    const char* what;
    std::function<void(dino::ContentPack&, dino::PackCheck::Origin&)> spoil;
    const char* says;  // empty: accepted
  };
  using O = dino::PackCheck::Origin;
  // The 64 bytes of a signature make 88 base64 characters, so both 40 characters and four extra
  // ones miss the length. A signature by another key or over other bytes has the right form and
  // fails only when it is verified.
  const Case cases[] = {
      {"signed", [](dino::ContentPack&, O&) {}, ""},
      {"made here, unsigned",
       [](dino::ContentPack& q, O& o) {
         q.signature.clear();
         o = dino::PackCheck::MadeHere();
       },
       ""},
      {"no signature", [](dino::ContentPack& q, O&) { q.signature.clear(); }, ": no signature"},
      {"a signature cut short", [](dino::ContentPack& q, O&) { q.signature.resize(40); },
       "not base64 of 64 bytes"},
      {"a signature with more after it", [](dino::ContentPack& q, O&) { q.signature += "AAAA"; },
       "not base64 of 64 bytes"},
      {"another key's signature",
       [&](dino::ContentPack& q, O&) { q.signature = other.Sign(bytes); }, "does not check"},
      {"the signature of other bytes",
       [&](dino::ContentPack& q, O&) { q.signature = publisher.Sign(bytes + " "); },
       "does not check"},
      {"another key trusted", [&](dino::ContentPack&, O& o) { o.publisherKey = other.PublicKey(); },
       "does not check"},
      {"no key trusted", [](dino::ContentPack&, O& o) { o.publisherKey.clear(); },
       "no publisher key"},
      {"a damaged key", [](dino::ContentPack&, O& o) { o.publisherKey = "AAAA"; },
       "publisher key is not base64"},
      {"another digest, made here",
       [](dino::ContentPack& q, O& o) {
         // Being made here lifts the need for a signature but not for a matching digest.
         q.sha256 = std::string(64, 'a');
         o = dino::PackCheck::MadeHere();
       },
       "its SHA-256 is not the listed one"},
  };
  for (const Case& c : cases) {
    // Both the pack and the origin are copied, because a case may change either one.
    dino::ContentPack q = p;
    dino::PackCheck::Origin origin = trusted;
    c.spoil(q, origin);
    std::string error;
    try {
      dino::PackCheck::CheckTrust(q, bytes, origin);
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    if (*c.says == 0) {
      EXPECT_EQ(error, "") << c.what;
    } else {
      EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
      // rfind from position 0 matches only at the start, so this checks that the message opens
      // with the pack's id.
      EXPECT_EQ(error.rfind("pack 'sail-back': ", 0), 0u) << c.what << ": " << error;
    }
  }

  // The catalogue: its detached signature, white space around it ignored;
  // refused before it is read as JSON.
  const std::string catalogue = "not even JSON";
  EXPECT_NO_THROW(dino::ContentTrust::CheckCatalogue(catalogue, publisher.Sign(catalogue) + "\r\n",
                                                     publisher.PublicKey()));
  // The signature is good here, so reading goes on to the text and fails there as JSON. With the
  // bad signatures below, the same text must give a signature message instead, which shows the
  // order of the two steps.
  EXPECT_THROW(dino::ContentTrust::ReadCatalogue(catalogue, publisher.Sign(catalogue),
                                                 publisher.PublicKey()),
               dino::JsonError);
  // The last signature is a mebibyte of valid base64 characters, so its length is what gets it
  // refused.
  for (const auto& [sig, says] :
       {std::pair<std::string, const char*>{"", "catalogue: no signature"},
        {other.Sign(catalogue), "catalogue: the signature does not check"},
        {std::string(1 << 20, 'A'), "catalogue: the signature is not base64 of 64 bytes"}}) {
    try {
      dino::ContentTrust::ReadCatalogue(catalogue, sig, publisher.PublicKey());
      ADD_FAILURE() << says;
    } catch (const std::runtime_error& e) {
      // The whole message is compared, so a long signature must not be quoted in it, and a JSON
      // error would not pass for a signature error.
      EXPECT_EQ(std::string(e.what()), says) << e.what();
    }
  }
}

// https everywhere; plain http only to this machine.
TEST(ContentTrust, ServersAreHttpsOrOnThisMachine) {
  // An empty fault means accepted. Scheme and host ignore letter case, the whole 127 block counts
  // as this machine, and a port, a path or a user name before the host makes no difference.
  for (const char* ok : {"https://example.org", "HTTPS://example.org/x", "http://127.0.0.1:8765",
                         "http://127.255.0.1", "http://localhost/x", "http://LOCALHOST:9",
                         "http://[::1]:80/", "http://user:pw@127.0.0.1/"})
    EXPECT_EQ(dino::ContentTrust::ServerFault(ok), "") << ok;
  // What counts is the real host. A loopback address before an @ is only a user name, and one at
  // the front of a longer name is part of that name. Hex and shortened spellings of loopback are
  // refused, as are other schemes and an address without one.
  for (const char* bad : {"http://example.org", "http://128.0.0.1", "http://127.0.0.1.example.org",
                          "http://127.0.0.1@example.org", "http://localhost.example.org",
                          "http://[::2]/", "http://0x7f000001/", "http://127.1/", "http://",
                          "ftp://127.0.0.1", "file:///tmp/x", "127.0.0.1"})
    EXPECT_NE(dino::ContentTrust::ServerFault(bad), "") << bad;
}

}  // namespace
