#pragma once

class btCollisionDispatcher;
class btDispatcher;
class btOverlappingPairCache;
struct btDispatcherInfo;

namespace kit
{
// What btCollisionDispatcher::dispatchAllCollisionPairs does, but a pair of two sleeping objects
// is passed over where it is met: Bullet's own near callback would only ask whether either is
// awake and leave it (most pairs of a resting scene). With a near callback of another kind every
// pair goes to it, as in Bullet. Gives the number of pairs passed over.
int DispatchPairsOfAwakeObjects(btCollisionDispatcher& dispatcher, btOverlappingPairCache& pairs, const btDispatcherInfo& info,
                                btDispatcher* pairDispatcher);
}
