#pragma once
// What joint and rope nodes share: the two nodes they connect.
//
// [X] marks a node as a joint for the node factory and the late-loading list
// [ ] the connected nodes' uuids, anchors, finding the nodes and the engine
//     joint: not yet

class LHJointsProtocol {
 public:
  virtual ~LHJointsProtocol() = default;

 protected:
  LHJointsProtocol() = default;
};
