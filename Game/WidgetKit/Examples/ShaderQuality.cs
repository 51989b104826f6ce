using KorvaEngine;

// Keeps the shaders' level of detail at 100 per quality level.
public class ShaderQuality : MonoBehaviour
{
    int mCurrent = 600;

    void Update()
    {
        int current = (QualitySettings.GetQualityLevel() + 1) * 100;
        if (mCurrent != current)
        {
            mCurrent = current;
            Shader.globalMaximumLOD = mCurrent;
        }
    }
}
