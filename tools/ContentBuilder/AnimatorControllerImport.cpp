/*
 * Turns the text of a JSON animator graph into a controller's compiled constant and hands back, in
 * fields, the clip references that the caller has to resolve. The graph is parsed and compiled
 * first, then its clip table maps clip names to asset paths. A failure at any step returns false
 * with the file's path in front of the reason.
 */
#include "tools/ContentBuilder/AnimatorControllerImport.h"

#include <map>

#include "Runtime/Animation/AnimatorController.h"
#include "tools/AnimatorCompiler/AnimatorCompiler.h"

using nlohmann::json;

bool ImportAnimatorController(const std::string& file, const std::string& text, AnimatorController& controller, json& fields,
                              std::string& error)
{
    const json graph = json::parse(text, nullptr, false);
    if (graph.is_discarded())
    {
        error = file + ": not JSON";
        return false;
    }
    CompiledController compiled;
    if (!CompileAnimatorController(graph, compiled, error))
    {
        error = file + ": " + error;
        return false;
    }
    // The clips by motion index, as the graph's clip table names their assets.
    std::map<std::string, std::string> assets;
    for (const json& clip : graph.value("clips", json::array()))
    {
        const json asset = clip.value("asset", json());
        if (!asset.is_string())
        {
            error = file + ": clip \"" + clip.value("name", "") + "\" needs its \"asset\"";
            return false;
        }
        assets[clip["name"].get<std::string>()] = asset.get<std::string>();
    }
    json references = json::array();
    // compiled.clips decides order and count, so the clip with motion index 2 has its asset in
    // entry 2.
    for (const std::string& clip : compiled.clips)
        references.push_back({{"asset", assets[clip]}});
    if (!controller.SetController(compiled.constant, compiled.controllerSize, compiled.names, {}, error))
    {
        error = file + ": " + error;
        return false;
    }
    fields["m_AnimationClips"] = std::move(references);
    return true;
}
