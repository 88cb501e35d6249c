/*
 * Runs an A* search over a grid on each update while both markers are set. Start finds the grid,
 * Update passes the markers' positions to FindPath, and FindPath hands a reached target to
 * RetracePath, which replaces the grid's path. Costs and parents live in the grid's own nodes, so
 * two searches over one grid must not be interleaved.
 */
#include "guests/PathFinding.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "guests/Grid.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>
#include <vector>

namespace Vondra::AStarPathFinding
{
REGISTER_COMPONENT(PathFinding)

void PathFinding::Deserialize(engine::ComponentReader& reader)
{
    reader.Ref("start", start);
    reader.Ref("end", end);
}

void PathFinding::Start()
{
    // Stays null when the object has no Grid; Update and FindPath then do nothing.
    _grid = GetComponent<Grid>();
}

void PathFinding::Update()
{
    if (_grid && start && end) FindPath(start->position(), end->position());
}

void PathFinding::FindPath(engine::Vector3 startPos, engine::Vector3 endPos)
{
    if (!_grid) return;
    Node* startNode = _grid->NodeFromWorldPoint(startPos);
    Node* targetNode = _grid->NodeFromWorldPoint(endPos);
    if (!startNode || !targetNode) return;

    // Plain list and linear scans on purpose: the order of the list breaks ties between equal cells, and
    // the floors this walks are small.
    std::vector<Node*> openSet{startNode};
    std::unordered_set<Node*> closedSet;
    while (!openSet.empty())
    {
        size_t best = 0;
        for (size_t i = 1; i < openSet.size(); ++i)
        {
            Node* n = openSet[i];
            Node* b = openSet[best];
            // Equal fCost goes to the cell nearer the target, and a full tie keeps the earlier
            // entry because both comparisons are strict.
            if (n->fCost() < b->fCost() || (n->fCost() == b->fCost() && n->hCost < b->hCost)) best = i;
        }
        Node* current = openSet[best];
        // Erasing keeps the remaining order, which the tie-break relies on; swapping with the last
        // entry would change the paths.
        openSet.erase(openSet.begin() + static_cast<std::ptrdiff_t>(best));
        closedSet.insert(current);

        if (current == targetNode)
        {
            RetracePath(startNode, targetNode);
            return;
        }

        for (Node* neighbour : _grid->GetNeighbours(*current))
        {
            if (!neighbour->walkable || closedSet.contains(neighbour)) continue;
            int cost = current->gCost + GetDistance(*current, *neighbour);
            bool isOpen = std::find(openSet.begin(), openSet.end(), neighbour) != openSet.end();
            // A cell that is not open takes the new cost whatever its gCost says, because that
            // number may be left from an earlier search.
            if (cost < neighbour->gCost || !isOpen)
            {
                neighbour->gCost = cost;
                neighbour->hCost = GetDistance(*neighbour, *targetNode);
                neighbour->parent = current;
                if (!isOpen) openSet.push_back(neighbour);
            }
        }
    }
}

void PathFinding::RetracePath(Node* startNode, Node* endNode)
{
    std::vector<Node*> path;
    // Parents always lead back to the start within one search; the null test only guards a hand-built chain.
    for (Node* current = endNode; current && current != startNode; current = current->parent)
        path.push_back(current);
    // The walk runs from target to start, so it is turned round. When both share a cell the path
    // is empty.
    std::reverse(path.begin(), path.end());
    _grid->path = std::move(path);
}

int PathFinding::GetDistance(const Node& nodeA, const Node& nodeB)
{
    int ax = std::abs(nodeA.gridX - nodeB.gridX);
    int ay = std::abs(nodeA.gridY - nodeB.gridY);
    // The shorter axis is covered diagonally, the rest straight: offsets 3 and 1 give 14 * 1 + 10
    // * 2 = 34.
    return 14 * std::min(ax, ay) + 10 * (std::max(ax, ay) - std::min(ax, ay));
}
} // namespace Vondra::AStarPathFinding
