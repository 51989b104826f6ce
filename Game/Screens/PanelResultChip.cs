using KorvaEngine;

// The chip-pile picture of the match's stake: the first threshold at least the stake shows its
// win picture when the local player won or drew and its lose picture when the local player did
// not win (a draw shows both); every other threshold's pictures are hidden, all of them for a
// stake above every threshold.
public class PanelResultChip : MonoBehaviour
{
    public int[] thresholds = new int[0];
    public GameObject[] winPictures = new GameObject[0];
    public GameObject[] losePictures = new GameObject[0];

    public void Refresh()
    {
        InGameItemController game = InGameItemController.GetInstance();
        long stake = game != null ? game.GetGameValueA() : 0;
        bool localWon = game != null && game.IsLocalWinner();
        bool draw = game == null || game.IsDraw();
        int selected = -1;
        for (int i = 0; i < thresholds.Length; ++i)
        {
            if ((long)thresholds[i] >= stake)
            {
                selected = i;
                break;
            }
        }
        for (int i = 0; i < thresholds.Length; ++i)
        {
            SetPicture(winPictures, i, i == selected && (localWon || draw));
            SetPicture(losePictures, i, i == selected && !localWon);
        }
    }

    static void SetPicture(GameObject[] pictures, int index, bool shown)
    {
        if (index < pictures.Length && pictures[index] != null)
            pictures[index].SetActive(shown);
    }
}
