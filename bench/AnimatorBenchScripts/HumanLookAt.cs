using KorvaEngine;

// On each humanoid Animator of the animator benchmark: its IK pass looks at a point ahead of and
// above the rig, with the weights the benchmark's library passes use.
public class HumanLookAt : MonoBehaviour
{
    Animator m_Animator;

    void OnAnimatorIK(int layerIndex)
    {
        if (m_Animator == null)
            m_Animator = GetComponent<Animator>();
        m_Animator.SetLookAtPosition(transform.position + new Vector3(1f, 1.6f, 2f));
        m_Animator.SetLookAtWeight(1f, 0.5f, 1f, 0f);
    }
}
