using KorvaEngine;

// Reads an animator's state and clip queries as a script sees them.
public static class AnimatorProbe
{
    public static string Describe(Animator animator)
    {
        AnimationInfo[] next = animator.GetNextAnimationClipState(0);
        AnimationInfo[] current = animator.GetCurrentAnimationClipState(0);
        AnimatorStateInfo state = animator.GetCurrentAnimatorStateInfo(0);
        AnimatorStateInfo nextState = animator.GetNextAnimatorStateInfo(0);
        return "next " + (next == null ? "null" : next.Length.ToString())
            + " current " + current.Length + " " + current[0].clip.name + " " + (current[0].weight == 1f)
            + " state " + state.HasName("Swing") + " " + (state.normalizedTime == 0.25f) + " " + state.loop
            + " nextState " + nextState.nameHash
            + " transition " + animator.IsInTransition(0) + " layer " + animator.GetLayerName(0);
    }
}
