using System;
using System.Collections;
using System.Globalization;
using KorvaEngine;

// The pictures shown at launch, in the order of their ids, each for its own seconds; then the
// title. The extra object (the maker's line) belongs to picture 0 alone.
public class PanelSplash : PanelBase
{
    [Serializable]
    public class PictureEntry
    {
        public int id;
        public Texture texture;
        public float seconds;
    }

    public UITexture picture;
    public GameObject extra;
    public PictureEntry[] pictures;
    // The ids shown, in order; an id may hold several pictures.
    public int[] sequence;

    public override void OnOpen(bool firstTime)
    {
        StopAllCoroutines();
        StartCoroutine(SequenceRoutine(sequence));
    }

    public IEnumerator SequenceRoutine(int[] ids)
    {
        foreach (int id in ids ?? new int[0])
        {
            foreach (PictureEntry entry in pictures ?? new PictureEntry[0])
            {
                if (entry == null || entry.id != id)
                    continue;
                if (extra != null)
                    extra.SetActive(id == 0);
                if (picture != null)
                    picture.mainTexture = entry.texture;
                Debug.Log("splash: picture " + id + " (" + (entry.texture != null ? entry.texture.name : "none") +
                          ") for " +
                          entry.seconds.ToString("0.0#", CultureInfo.InvariantCulture) + " s");
                yield return new WaitForSeconds(entry.seconds);
            }
        }
        Debug.Log("splash: done");
        PhaseManager.GetInstance().ChangePhase((int)CommonDefine.Phase.Title);
    }
}
