namespace KorvaEngine.Tests
{
    // Logs each shape its controller touched, with whether that shape has a body.
    public class ControllerHitListener : MonoBehaviour
    {
        void OnControllerColliderHit(ControllerColliderHit hit)
        {
            CallLog.Add("Hit:" + hit.collider.name + ":" + (hit.rigidbody == null ? "static" : "body") + ":" + (hit.controller == GetComponent<CharacterController>()));
            hit.push = true;
        }
    }
}
