#pragma once
// The name of a class as declared, without namespaces ("History").
#include <string>
#include <typeinfo>

namespace dino {

std::string DeclaredClassName(const std::type_info& type);

}  // namespace dino
