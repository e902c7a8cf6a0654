#pragma once
// A wrapper record for typed REST answers.
namespace dino {

template <class T>
class RestResponse {
 public:
  const T& Response() const { return response_; }
  void SetResponse(T response) { response_ = std::move(response); }

 private:
  T response_{};
};

}  // namespace dino
