#pragma once
// Synchronises a local JSON document with an endpoint of a REST service: the
// document goes up as {"data": ..., "name": ...}, the answer replaces its data
// in memory (Save() writes it to disk).
#include <memory>
#include <stdexcept>
#include <string>

#include "data/JsonDocument.h"
#include "data/JsonUtils.h"
#include "data/RestService.h"
#include "engine/async/Promise.h"

namespace dino {

class JsonRemote {
 public:
  RestService* service = nullptr;
  std::string endpoint;

  // Main thread. The document is held weakly: one destroyed before the answer
  // is left alone and the promise is rejected saying so.
  template <class T>
  engine::Promise<> Sync(const std::shared_ptr<JsonDocument<T>>& document) {
    engine::Promise<> promise;
    try {
      if (!service) throw std::logic_error("JsonRemote: no service set");
      if (!document) throw std::invalid_argument("JsonRemote: no document to sync");
      Json body = Json::object();
      body["data"] = Json::parse(JsonUtils::ToJson(document->data));
      body["name"] = document->name;
      std::weak_ptr<JsonDocument<T>> weak = document;
      service->Post<T>(endpoint, body, true)
          .Then([weak, promise](const T& value) {
            auto doc = weak.lock();
            if (!doc) {
              promise.Reject(std::runtime_error(
                  "JsonRemote: the document was destroyed before the answer arrived"));
              return;
            }
            doc->data = value;
            promise.Resolve();
          })
          .Catch([promise](std::exception_ptr error) { promise.Reject(error); });
    } catch (...) {
      promise.Reject(std::current_exception());
    }
    return promise;
  }
};

}  // namespace dino
