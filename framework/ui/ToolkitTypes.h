#pragma once
// Registers the toolkit's buttons, layouts, groups, pages, sizer and
// containers, and their data assets, for scene files.
namespace engine {
class TypeRegistry;
}

namespace dino {

void RegisterToolkitTypes(engine::TypeRegistry& registry);
// The gallery's small components that put the toolkit to work (part of the above).
void RegisterGalleryTypes(engine::TypeRegistry& registry);

}  // namespace dino
