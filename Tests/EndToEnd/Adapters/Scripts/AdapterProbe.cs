using System.Globalization;
using KorvaEngine;

// Logs what the screen adapters made of the level's objects once they have run.
public class AdapterProbe : MonoBehaviour
{
    int frames;

    static string Number(float value)
    {
        return value.ToString("0.###", CultureInfo.InvariantCulture);
    }

    static string Scale(string path)
    {
        Vector3 scale = GameObject.Find(path).transform.localScale;
        return Number(scale.x) + " " + Number(scale.y) + " " + Number(scale.z);
    }

    void Update()
    {
        if (++frames != 3)
            return;
        Debug.Log("Adapters: screen " + Screen.width + " " + Screen.height);
        Debug.Log("Adapters: grow " + Scale("Grow Scaler"));
        Debug.Log("Adapters: shrink " + Scale("Shrink Scaler"));
        Debug.Log("Adapters: fixed " + Scale("Fixed Scaler"));
        Debug.Log("Adapters: background " + Scale("Background"));
        GameObject list = GameObject.Find("List");
        Debug.Log("Adapters: clip height " + Number(list.GetComponent<UIPanel>().clipRange.w) + " list y " +
                  Number(list.transform.localPosition.y));
        foreach (int mode in new[] { 4, 0 })
        {
            Camera fitted = GameObject.Find("Fitter Mode " + mode).camera;
            Debug.Log("Adapters: fitter mode " + mode + " size " + Number(fitted.orthographicSize) + " y " +
                      Number(fitted.transform.position.y));
        }
        Debug.Log("Adapters: grid y " + Number(GameObject.Find("List/Grid").transform.localPosition.y));
    }
}
