// The question bank's files: start-up preparation and bank creation.
