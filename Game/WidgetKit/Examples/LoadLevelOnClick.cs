using KorvaEngine;

// A click loads the named level.
public class LoadLevelOnClick : MonoBehaviour
{
    public string levelName;

    void OnClick()
    {
        if (!string.IsNullOrEmpty(levelName))
            Application.LoadLevel(levelName);
    }
}
