using KorvaEngine;

// Takes the animator's root motion over: moves the object twice as far as the animation.
public class RootMover : MonoBehaviour
{
    void OnAnimatorMove()
    {
        Animator animator = GetComponent<Animator>();
        transform.position += animator.deltaPosition * 2f;
    }
}
