/*
 * Fills each entry point by name through the caller's lookup, and gathers all names that came back
 * null instead of stopping at the first.
 */
#include "platform/render/GlApi.h"

namespace render {

std::vector<std::string> GlApi::Load(void* (*lookUp)(const char* name)) {
  std::vector<std::string> missing;
#define RENDER_GL_LOAD(Name, NAME)                                \
  Name = reinterpret_cast<PFNGL##NAME##PROC>(lookUp("gl" #Name)); \
  if (!Name) missing.push_back("gl" #Name);
  RENDER_GL_FUNCTIONS(RENDER_GL_LOAD)
#undef RENDER_GL_LOAD
  return missing;
}

}  // namespace render
