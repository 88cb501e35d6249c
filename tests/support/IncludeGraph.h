#pragma once
// The include graph of src/ by class: a header and the sources that implement it (Foo.cpp, FooLinks.cpp
// beside Foo.h) are one node, so a loop through any of a class's files shows.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace sweet::test
{
using IncludeGraph = std::map<std::string, std::set<std::string>>;

/// The class a file of src/ belongs to: its header's path without extension, or, for a source without
/// a header of its own, the header in its folder whose name is the longest start of the source's name.
inline std::string ClassOf(const std::filesystem::path& root, const std::filesystem::path& file)
{
    std::filesystem::path rel = std::filesystem::relative(file, root);
    std::string stem = rel.stem().string();
    std::filesystem::path dir = file.parent_path();
    if (std::filesystem::exists(dir / (stem + ".h"))) return (rel.parent_path() / stem).string();
    std::string best;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
    {
        if (entry.path().extension() != ".h") continue;
        std::string other = entry.path().stem().string();
        if (stem.rfind(other, 0) == 0 && other.size() > best.size()) best = other;
    }
    return (rel.parent_path() / (best.empty() ? stem : best)).string();
}

/// Calls visit(file, includes) for each header and source of src/ with the quoted includes it names that
/// are files of src/ (as written, relative to src/).
inline void ForEachSourceFile(
    const std::filesystem::path& root,
    const std::function<void(const std::filesystem::path&, const std::vector<std::string>&)>& visit)
{
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        std::vector<std::string> includes;
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, include) && std::filesystem::exists(root / m[1].str()))
                includes.push_back(m[1].str());
        visit(entry.path(), includes);
    }
}

/// Every quoted include of a file of src/ that names another file of src/, by class.
inline IncludeGraph ReadIncludeGraph(const std::filesystem::path& root)
{
    IncludeGraph graph;
    ForEachSourceFile(root,
                      [&](const std::filesystem::path& file, const std::vector<std::string>& includes)
                      {
                          std::string from = ClassOf(root, file);
                          graph[from];
                          for (const std::string& header : includes)
                          {
                              std::string to = ClassOf(root, root / header);
                              if (to != from) graph[from].insert(to);
                          }
                      });
    return graph;
}

/// The include loops: each group of classes that reach one another, with more than one class in it.
inline std::vector<std::vector<std::string>> IncludeLoops(const IncludeGraph& graph)
{
    // Tarjan's strongly connected components.
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    std::vector<std::vector<std::string>> loops;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v)
    {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        auto it = graph.find(v);
        if (it != graph.end())
            for (const std::string& w : it->second)
            {
                if (!index.count(w))
                {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                }
                else if (onStack.count(w))
                    low[v] = std::min(low[v], index[w]);
            }
        if (low[v] != index[v]) return;
        std::vector<std::string> group;
        std::string w;
        do
        {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            group.push_back(w);
        } while (w != v);
        if (group.size() > 1)
        {
            std::sort(group.begin(), group.end());
            loops.push_back(group);
        }
    };
    for (const auto& [v, edges] : graph)
        if (!index.count(v)) visit(v);
    return loops;
}
} // namespace sweet::test
