#pragma once
// One-shot sampling of a clip onto a game object's hierarchy, outside any Animation component.
class GameObject;
class AnimationClip;

// Writes every curve of the clip that binds below the game object's transform, evaluated at
// time mapped into the clip's range by the wrap mode; what does not bind is skipped.
void SampleAnimation(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode);
