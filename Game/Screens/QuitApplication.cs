using System.Collections;
using KorvaEngine;

// Ends the application shortly after its widget message, so that the button's click sound and
// animation are not cut off.
public class QuitApplication : MonoBehaviour
{
    public const float DelaySeconds = 0.2f;

    public void Quit()
    {
        StartCoroutine(QuitAfterDelay());
    }

    public IEnumerator QuitAfterDelay()
    {
        yield return new WaitForSeconds(DelaySeconds);
        Application.Quit();
    }
}
