using System.Globalization;
using KorvaEngine;

// Notes the order in which the player loop reaches the rig's script: F fixed update, U update,
// M the animator's root motion, L late update with the arm's x as the late update sees it.
public class HookOrderLog : MonoBehaviour
{
    static string log = "";

    void FixedUpdate() { log += "F"; }
    void Update() { log += "U"; }
    void OnAnimatorMove() { log += "M"; }
    void LateUpdate()
    {
        log += "L" + transform.Find("Arm").localPosition.x.ToString("R", CultureInfo.InvariantCulture) + " ";
    }

    public static string Take()
    {
        string taken = log;
        log = "";
        return taken;
    }
}
