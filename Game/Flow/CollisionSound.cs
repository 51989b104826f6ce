using KorvaEngine;

// Plays its clip on a contact at least minSpeed fast, with objects of the tag when one is given.
public class CollisionSound : MonoBehaviour
{
    public AudioClip clip;
    public string tagFilter = "";
    public float minSpeed = 10f;

    void OnCollisionEnter(Collision collision)
    {
        if (!string.IsNullOrEmpty(tagFilter) && !collision.collider.gameObject.CompareTag(tagFilter))
            return;
        if (collision.relativeVelocity.magnitude < minSpeed)
            return;
        SoundManager manager = SoundManager.GetInstance();
        if (manager != null)
            manager.PlayEffect(clip);
    }
}
