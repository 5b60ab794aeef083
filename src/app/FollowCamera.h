// Following the flock (F): the camera orbits the middle of a sphere that holds
// every agent, as the last per-instance fill measured it, and keeps that sphere
// in the part of the view left of the panel (the whole view while the panel is
// hidden). Its centre and its distance ease toward the agents' as they move,
// spread and gather, but the distance never falls below the one at which the
// whole sphere shows. Up and Down change the zoom, Left, Right, Page Up, Page
// Down and the right-button drag swing the eye around the centre.
#pragma once

#include "render/FlockFraming.h"

// The distance from the agents as a multiple of the least one at which their
// whole sphere shows: from 1 (the sphere touches the view's edges) up to
// kFarthestFollowZoom. It stays as the user left it while the flock spreads
// and gathers, and across starts of following.
extern float g_fFollowZoom;
constexpr float kStartFollowZoom = 1.25f;
constexpr float kFarthestFollowZoom = 4.0f;

// The next PlaceFollowingEye starts a new following at the mode's start view,
// from which the camera eases in to the agents.
void StartFollowing();

// After ApplyCameraMode has put the eye at the mode's start: a new following
// begins there, looking at the world's centre; one under way keeps its centre
// and distance and looks at them from the mode's direction.
void PlaceFollowingEye();

// The frame's follow, before the camera's own move: the zoom from the held
// Up and Down, then centre and distance eased toward extent's, then the
// camera's orbit and far plane.
void FollowAgents(const AgentExtent& extent, float fRealElapsedTime);
