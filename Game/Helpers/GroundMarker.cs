using KorvaEngine;

// A marker laid on the tagged ground below (or along `direction` from) its object, fading in as
// the object comes closer: alpha 1 - distance / maxDistance, transparent off that ground.
public class GroundMarker : GameBehaviour
{
    const string MarkerResource = "Effects/GroundMarker";

    public GameObject markerObject;
    public string groundTag = LaneTags.Lane;
    public Renderer markerComponent;
    public float minDistance = 0f;
    public float maxDistance = 5f;
    public Vector3 direction = new Vector3(0f, -1f, 0f);
    public Vector3 offset = new Vector3(0f, 0f, 0f);
    public Color baseColour;

    void Start()
    {
        if (markerObject == null)
        {
            GameObject loaded = Resources.Load(MarkerResource) as GameObject;
            if (loaded != null)
                markerObject = (GameObject)Instantiate(loaded);
            else
                Debug.LogWarning("GroundMarker: no marker object for " + name + " and no resource " + MarkerResource);
        }
        if (markerObject == null)
            return;
        markerComponent = markerObject.GetComponent<MeshRenderer>();
        if (markerComponent == null)
            markerComponent = markerObject.GetComponent<ParticleSystemRenderer>();
        if (markerComponent != null && markerComponent.material != null)
            baseColour = markerComponent.material.color;
    }

    void Update()
    {
        if (markerObject == null || markerComponent == null || markerComponent.material == null)
            return;
        float alpha = 0f;
        RaycastHit hit;
        if (maxDistance > 0f && Physics.Raycast(GetPosition(), direction, out hit, maxDistance)
            && hit.collider != null && hit.collider.CompareTag(groundTag) && hit.distance > minDistance)
        {
            alpha = 1f - hit.distance / maxDistance;
            markerObject.transform.position = hit.point + offset;
        }
        Color colour = baseColour;
        colour.a = alpha;
        markerComponent.material.color = colour;
    }

    public void ShowMarker()
    {
        if (markerObject != null)
            markerObject.SetActive(true);
    }

    public void HideMarker()
    {
        if (markerObject != null)
            markerObject.SetActive(false);
    }
}
