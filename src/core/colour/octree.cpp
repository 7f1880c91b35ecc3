// Octree over the used palette colours: the palette builder for 1-, 4- and
// 8-bit sources. Colours are inserted once each, weighted by their use, and
// the tree is reduced whenever it holds more leaves than wanted.
#include <array>
#include <cstdint>
#include <vector>

#include "core/colour/pixel_graphic.h"

namespace plumvex {

namespace {

constexpr int kNoNode = -1;
constexpr int kDepth = 8;

// One node of the colour octree; children are indexed by
// (red bit shl 2) or (green bit shl 1) or blue bit at bit (7 - Level).
struct TOctreeNode {
  int Level = 0;
  bool IsLeaf = false;
  bool InList = false;
  std::uint64_t PixelCount = 0;
  std::uint64_t SumR = 0, SumG = 0, SumB = 0;
  int ChildCount = 0;
  std::array<int, 8> Children{kNoNode, kNoNode, kNoNode, kNoNode,
                              kNoNode, kNoNode, kNoNode, kNoNode};
  int Next = kNoNode, Prev = kNoNode;
};

// The tree with its leaf level, leaf count and one reducible list per level.
// Nodes live in one pool (at most 1 + 8 x 256 are ever created), linked by
// index, so no node is allocated on its own.
class TOctree {
 public:
  TOctree() {
    nodes_.reserve(1 + kDepth * 256);
    lists_.fill(kNoNode);
    root_ = NewNode(0);
  }

  int LeafCount() const { return leafCount_; }

  void Insert(TColor color, std::uint64_t weight) {
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    int n = root_;
    for (;;) {
      TOctreeNode& node = nodes_[std::size_t(n)];
      node.PixelCount += weight;
      node.SumR += std::uint64_t(r) * weight;
      node.SumG += std::uint64_t(g) * weight;
      node.SumB += std::uint64_t(b) * weight;
      if (node.IsLeaf || node.Level >= leafLevel_) return;
      const int shift = 7 - node.Level;
      const int index = (((r >> shift) & 1) << 2) | (((g >> shift) & 1) << 1) | ((b >> shift) & 1);
      int child = node.Children[std::size_t(index)];
      if (child == kNoNode) {
        const int level = node.Level + 1;
        child = NewNode(level);  // may move the pool: re-fetch the parent below
        TOctreeNode& parent = nodes_[std::size_t(n)];
        parent.Children[std::size_t(index)] = child;
        ++parent.ChildCount;
      } else if (node.ChildCount > 1 && !node.InList) {
        PushFront(n);
      }
      n = child;
    }
  }

  void ReduceOnce() {
    int list = DeepestList(leafLevel_ - 1, 0);
    if (list == kNoNode) {
      // Every list is empty while there are too many leaves: this happens when
      // colours part in a high bit and never meet again below it. We then
      // register every inner node with two or more children, so the reduction
      // can go on as if colours had passed through them.
      RegisterBranchingNodes(root_);
      list = DeepestList(leafLevel_ - 1, 0);
      if (list == kNoNode) list = DeepestList(kDepth - 1, leafLevel_);
      if (list == kNoNode) return;
    }
    int chosen = lists_[std::size_t(list)];
    std::uint64_t best = Weight(chosen);
    for (int n = nodes_[std::size_t(chosen)].Next; n != kNoNode; n = nodes_[std::size_t(n)].Next) {
      const std::uint64_t w = Weight(n);
      if (w < best) {
        chosen = n;
        best = w;
      }
    }
    Unlink(chosen);
    TOctreeNode& node = nodes_[std::size_t(chosen)];
    for (int& child : node.Children) {
      if (child != kNoNode) FreeSubtree(child);
      child = kNoNode;
    }
    node.ChildCount = 0;
    node.IsLeaf = true;
    ++leafCount_;
    if (node.Level < leafLevel_ - 1) leafLevel_ = node.Level + 1;
  }

  // Leaves depth-first, children in index order, as truncated means.
  void CollectLeaves(std::vector<TColor>& out) const { Collect(root_, out); }

 private:
  int NewNode(int level) {
    TOctreeNode node;
    node.Level = level;
    node.IsLeaf = level >= leafLevel_;
    if (node.IsLeaf) ++leafCount_;
    nodes_.push_back(node);
    return int(nodes_.size()) - 1;
  }

  std::uint64_t Weight(int n) const {
    const TOctreeNode& node = nodes_[std::size_t(n)];
    return 2 * node.SumR + 3 * node.SumG + node.SumB;
  }

  int DeepestList(int from, int to) const {
    for (int level = from; level >= to; --level)
      if (level >= 0 && level < kDepth && lists_[std::size_t(level)] != kNoNode) return level;
    return kNoNode;
  }

  void PushFront(int n) {
    TOctreeNode& node = nodes_[std::size_t(n)];
    int& head = lists_[std::size_t(node.Level)];
    node.Prev = kNoNode;
    node.Next = head;
    if (head != kNoNode) nodes_[std::size_t(head)].Prev = n;
    head = n;
    node.InList = true;
  }

  void Unlink(int n) {
    TOctreeNode& node = nodes_[std::size_t(n)];
    if (!node.InList) return;
    if (node.Prev != kNoNode)
      nodes_[std::size_t(node.Prev)].Next = node.Next;
    else
      lists_[std::size_t(node.Level)] = node.Next;
    if (node.Next != kNoNode) nodes_[std::size_t(node.Next)].Prev = node.Prev;
    node.Next = node.Prev = kNoNode;
    node.InList = false;
  }

  // A freed node also leaves its list, so that no list points at it later.
  void FreeSubtree(int n) {
    TOctreeNode& node = nodes_[std::size_t(n)];
    for (int& child : node.Children) {
      if (child != kNoNode) FreeSubtree(child);
      child = kNoNode;
    }
    Unlink(n);
    if (node.IsLeaf) --leafCount_;
  }

  void RegisterBranchingNodes(int n) {
    const TOctreeNode& node = nodes_[std::size_t(n)];
    if (node.IsLeaf) return;
    if (node.ChildCount >= 2 && !node.InList) PushFront(n);
    for (int child : nodes_[std::size_t(n)].Children)
      if (child != kNoNode) RegisterBranchingNodes(child);
  }

  void Collect(int n, std::vector<TColor>& out) const {
    const TOctreeNode& node = nodes_[std::size_t(n)];
    if (node.IsLeaf) {
      const std::uint64_t c = node.PixelCount ? node.PixelCount : 1;
      out.push_back(RGB(std::uint8_t(node.SumR / c), std::uint8_t(node.SumG / c),
                        std::uint8_t(node.SumB / c)));
      return;
    }
    for (int child : node.Children)
      if (child != kNoNode) Collect(child, out);
  }

  std::vector<TOctreeNode> nodes_;
  std::array<int, kDepth> lists_{};
  int root_ = kNoNode;
  int leafLevel_ = kDepth;
  int leafCount_ = 0;
};

}  // namespace

void TPixelGraphic::Octree(const TPixelGraphic& source, int target) {
  std::array<std::uint64_t, 256> uses{};
  const int w = source.Width(), h = source.Height();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) ++uses[source.GetPixelIndex(x, y) & 0xFF];
    if (ReportRow(y, h - 1)) break;
  }

  TOctree tree;
  for (int i = 0; i < 256; ++i) {
    if (uses[std::size_t(i)] == 0) continue;
    tree.Insert(source.PaletteColor(i), uses[std::size_t(i)]);
    if (tree.LeafCount() > target) tree.ReduceOnce();
  }

  std::vector<TColor> entries;
  tree.CollectLeaves(entries);
  SetColorCount(int(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) SetPaletteColor(int(i), entries[i]);
}

}  // namespace plumvex
