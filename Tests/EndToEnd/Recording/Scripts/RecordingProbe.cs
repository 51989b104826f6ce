using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// Logs what the recording components show as the touch script drives the test-button column:
// the collector's ring, the column after each change, the slideshow's thumbnail and the face
// cam's session. "probe ..." lines; check_recording.py reads them.
public class RecordingProbe : MonoBehaviour
{
    string m_Column = "";
    int m_Available = -1;

    static string Number(float value)
    {
        return value.ToString("R", CultureInfo.InvariantCulture);
    }

    bool m_Described;

    void Start()
    {
        Clipcast.FaceCamRecordingPermission += granted => Debug.Log("probe permission " + granted + " frame " + Time.frameCount);
        Clipcast.FaceCamSessionStarted += () => Debug.Log("probe face cam started frame " + Time.frameCount);
    }

    // Once every start-up has run: the ring the collector made.
    void Describe()
    {
        var collector = (ThumbnailCollector)FindObjectOfType(typeof(ThumbnailCollector));
        Texture2D first = collector.textures != null && collector.textures.Length > 0 ? collector.textures[0] : null;
        Debug.Log("probe screen " + Screen.width + "x" + Screen.height + " collector width " + collector.thumbnailWidth +
                  " aspect " + Number(collector.aspectRatio) + " ring " + (collector.textures == null ? 0 : collector.textures.Length) +
                  " texture " + (first == null ? "none" : first.width + "x" + first.height) +
                  " scale " + Number(collector.thumbnailScale.x) + "," + Number(collector.thumbnailScale.y));
    }

    void Update()
    {
        if (!m_Described && Time.frameCount >= 5)
        {
            m_Described = true;
            Describe();
        }
        GameObject plugin = GameObject.Find("Clipcast");
        var column = plugin == null ? null : plugin.GetComponent<RecordingTestButtons>();
        if (column != null)
        {
            var names = new List<string>();
            foreach (OverlayButton button in column.VisibleButtons)
            {
                if (button == column.StartButton) names.Add("start");
                else if (button == column.StopButton) names.Add("stop");
                else if (button == column.OpenHubButton) names.Add("open-hub");
                else if (button == column.ShareButton) names.Add("share");
                else if (button == column.PlayLastButton) names.Add("play-last");
                else if (button == column.FaceCamToggle) names.Add("toggle");
            }
            string text = string.Join(", ", names.ToArray());
            if (text != m_Column)
            {
                m_Column = text;
                Debug.Log("probe column " + text + " scale " + Number(column.Scale) + " frame " + Time.frameCount);
            }
        }
        var collector = (ThumbnailCollector)FindObjectOfType(typeof(ThumbnailCollector));
        var slideshow = (ThumbnailMaterialSlideshow)FindObjectOfType(typeof(ThumbnailMaterialSlideshow));
        if (collector != null && collector.availableCount != m_Available)
        {
            m_Available = collector.availableCount;
            Debug.Log("probe thumbnails " + m_Available + " frame " + Time.frameCount);
        }
        if (slideshow != null && Time.frameCount % 20 == 0)
            Debug.Log("probe slideshow " + slideshow.CurrentIndex + " frame " + Time.frameCount);
    }
}
