// The desktop's share dialog for the last clip: a canvas above every other with the clip's first
// picture, its length and where the file is. A tap or the back key closes it.
// Owns the overlay's objects (one root, kept across scene switches).
#pragma once

#include <memory>
#include <string>

#include "engine/core/handle.h"

namespace engine {

class Object;
class Picture;

class ShareOverlay {
 public:
  void Open(std::shared_ptr<Picture> firstPicture, double seconds, const std::string& place);
  void Close();
  bool IsOpen() const;
  Object* Root() const;

 private:
  Handle<Object> root_;
};

}  // namespace engine
