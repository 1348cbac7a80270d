/*
 * Takes over both shader texts, gives each program a vertex layout of its own, and forwards
 * lookups of shared programs to the program manager.
 */
#include "engine/renderer/backend/Program.h"

#include "engine/renderer/backend/ProgramManager.h"

namespace kiln::backend
{

Program::Program(std::string vertexShader, std::string fragmentShader)
    : _vertexShader(std::move(vertexShader)), _fragmentShader(std::move(fragmentShader)),
      _vertexLayout(std::make_unique<VertexLayout>())
{
}

Program* Program::getBuiltinProgram(std::uint32_t type)
{
    return ProgramManager::getInstance()->getBuiltinProgram(type);
}

} // namespace kiln::backend
