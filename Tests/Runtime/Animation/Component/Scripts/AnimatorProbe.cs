using System.Globalization;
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

    // The overloads' defaults as the native side stores them.
    public static void LookAt(Animator animator, bool allFive)
    {
        if (allFive)
            animator.SetLookAtWeight(1f, 0.2f, 0.6f, 0.4f, 0.9f);
        else
            animator.SetLookAtWeight(0.5f);
    }

    // The human passes' settings read, then set to the given values, then read again.
    public static string FeetSettings(Animator animator, float pivot, bool stabilize, bool massCenter)
    {
        string before = animator.feetPivotActive.ToString(CultureInfo.InvariantCulture) + " " + animator.stabilizeFeet + " " + animator.layersAffectMassCenter;
        animator.feetPivotActive = pivot;
        animator.stabilizeFeet = stabilize;
        animator.layersAffectMassCenter = massCenter;
        return before + " | " + animator.feetPivotActive.ToString(CultureInfo.InvariantCulture) + " " + animator.stabilizeFeet + " " + animator.layersAffectMassCenter;
    }

    // The transition of layer 0 as a script reads it.
    public static string Transition(Animator animator, string name)
    {
        AnimatorTransitionInfo info = animator.GetAnimatorTransitionInfo(0);
        return info.HasName(name) + " " + info.normalizedTime.ToString("0.###", CultureInfo.InvariantCulture) + " user " + info.userHash;
    }

    // The per-animator values of a human: kind, scale and foot heights (nine significant digits), the
    // transforms of the head and of an unmapped finger, and the body's place after a set.
    public static string Human(Animator animator, Vector3 body)
    {
        Transform head = animator.GetBoneTransform(HumanBodyBones.Head);
        Transform thumb = animator.GetBoneTransform(HumanBodyBones.LeftThumbProximal);
        animator.bodyPosition = body;
        Quaternion turn = new Quaternion(0f, 0.6f, 0f, 0.8f);
        animator.bodyRotation = turn;
        return animator.isHuman + " " + animator.humanScale.ToString("G9", CultureInfo.InvariantCulture)
            + " " + animator.leftFeetBottomHeight.ToString("G9", CultureInfo.InvariantCulture)
            + " " + animator.rightFeetBottomHeight.ToString("G9", CultureInfo.InvariantCulture)
            + " " + (head == null ? "null" : head.name) + " " + (thumb == null ? "null" : thumb.name)
            + " " + (animator.bodyPosition == body) + " " + (animator.bodyRotation == turn);
    }
}
