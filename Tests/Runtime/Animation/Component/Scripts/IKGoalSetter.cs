using KorvaEngine;

// Notes each "OnAnimatorIK" layer index and, when a game object "IKTarget" exists, pulls the left
// hand toward it with the target's x scale as the position weight.
public class IKGoalSetter : MonoBehaviour
{
    static string log = "";

    void OnAnimatorIK(int layerIndex)
    {
        log += layerIndex + " ";
        GameObject target = GameObject.Find("IKTarget");
        if (target == null)
            return;
        Animator animator = GetComponent<Animator>();
        animator.SetIKPosition(AvatarIKGoal.LeftHand, target.transform.position);
        animator.SetIKPositionWeight(AvatarIKGoal.LeftHand, target.transform.localScale.x);
    }

    public static string Take()
    {
        string taken = log;
        log = "";
        return taken;
    }
}
